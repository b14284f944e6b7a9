#include "studio/look/TabbedComponent_.h"

TabbedComponent_::TabbedComponent_ (juce::TabbedButtonBar::Orientation o)
    : juce::TabbedComponent (o)
{
}

TabbedComponent_::~TabbedComponent_() = default;

void TabbedComponent_::setOutline (int thickness)
{
    outlineThickness = thickness;
    juce::TabbedComponent::setOutline (thickness);
}

void TabbedComponent_::setIndent (int indent)
{
    edgeIndent = indent;
    juce::TabbedComponent::setIndent (indent);
}

juce::Rectangle<int> TabbedComponent_::getTabArea (juce::Rectangle<int>& content, juce::BorderSize<int>& outline,
                                                   juce::TabbedButtonBar::Orientation)
{
    outline.setTop (0);

    if (contentHeight != 0 && getHeight() - contentHeight > 0)
        outline.setBottom (getHeight() - contentHeight);

    return content.removeFromTop (juce::jmin (content.getHeight(), getTabBarDepth()));
}

juce::Rectangle<int> TabbedComponent_::getPageArea()
{
    auto content = getLocalBounds();
    juce::BorderSize<int> outline (outlineThickness);
    getTabArea (content, outline, getOrientation());
    return juce::BorderSize<int> (edgeIndent).subtractedFrom (outline.subtractedFrom (content));
}

void TabbedComponent_::resized()
{
    auto content = getLocalBounds();
    juce::BorderSize<int> outline (outlineThickness);
    getTabbedButtonBar().setBounds (getTabArea (content, outline, getOrientation()));

    const auto pages = juce::BorderSize<int> (edgeIndent).subtractedFrom (outline.subtractedFrom (content));

    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* page = getTabContentComponent (i))
            page->setBounds (pages);
}

juce::Rectangle<float> TabbedComponent_::logoArea() const
{
    return { (float) getWidth() - 140.625f - 11.0f, (float) contentHeight + 4.0f, 140.625f, 25.0f };
}

void TabbedComponent_::paint (juce::Graphics& g)
{
    auto content = getLocalBounds();
    juce::BorderSize<int> outline (outlineThickness);
    getTabArea (content, outline, getOrientation());

    juce::Path panel;
    panel.addRoundedRectangle ((float) content.getX() + 0.5f, (float) content.getY() - 0.5f,
                               (float) content.getWidth() - 1.0f, (float) content.getHeight(), 4.0f, 4.0f, false, false,
                               true, true);

    g.setColour (getTabbedButtonBar().getTabBackgroundColour (getCurrentTabIndex()));
    g.fillPath (panel);

    if (outlineThickness > 0)
    {
        g.setColour (findColour (juce::TabbedComponent::outlineColourId));
        g.strokePath (panel, juce::PathStrokeType (1.0f));
    }

    if (logo != nullptr && contentHeight != 0 && logo->isValid())
    {
        g.setOpacity (1.0f);
        g.drawImage (*logo, logoArea(), juce::RectanglePlacement::stretchToFit);
    }
}
