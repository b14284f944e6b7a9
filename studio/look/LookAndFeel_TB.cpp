#include "studio/look/LookAndFeel_TB.h"

LookAndFeel_TB::~LookAndFeel_TB() = default;

int LookAndFeel_TB::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    int width = juce::Font ((float) tabDepth * 0.666f).getStringWidth (button.getButtonText().trim())
                + getTabButtonOverlap (tabDepth) * 2;

    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // Two-letter names ("Go", "IR") get a narrow tab of their own.
    if (button.getButtonText().length() == 2)
        return juce::jlimit (tabDepth, tabDepth * 8, width);

    return juce::jlimit (tabDepth * 2 + 1, tabDepth * 8 + 1, width + 1);
}

juce::Path LookAndFeel_TB::tabShape (juce::Rectangle<int> area, bool connectedOnLeft, bool connectedOnRight)
{
    juce::Path shape;
    shape.addRoundedRectangle ((float) area.getX() + 0.5f - (connectedOnLeft ? 1.0f : 0.0f), (float) area.getY() + 0.5f,
                               (float) area.getWidth() - 1.0f + (connectedOnRight ? 1.0f : 0.0f),
                               (float) area.getHeight() + 0.5f, 3.0f, 3.0f, !connectedOnLeft, !connectedOnRight, false,
                               false);
    return shape;
}

void LookAndFeel_TB::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getActiveArea();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto background = button.getTabBackgroundColour();

    if (button.getToggleState())
    {
        g.setColour (background);
    }
    else
    {
        // The gradient runs away from the edge the bar sits on.
        juce::Point<int> from, to;

        switch (orientation)
        {
            case juce::TabbedButtonBar::TabsAtBottom:
                from = area.getBottomLeft();
                to = area.getTopLeft();
                break;
            case juce::TabbedButtonBar::TabsAtLeft:
                from = area.getTopLeft();
                to = area.getTopRight();
                break;
            case juce::TabbedButtonBar::TabsAtRight:
                from = area.getTopRight();
                to = area.getTopLeft();
                break;
            case juce::TabbedButtonBar::TabsAtTop:
            default:
                from = area.getTopLeft();
                to = area.getBottomLeft();
                break;
        }

        g.setGradientFill (juce::ColourGradient (background.brighter (0.2f), from.toFloat(), background.darker (0.1f),
                                                 to.toFloat(), false));
    }

    const auto shape = tabShape (area, button.isConnectedOnLeft(), button.isConnectedOnRight());
    g.fillPath (shape);
    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    const float alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto colour = background.contrasting().withMultipliedAlpha (alpha);

    if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
    {
        const auto id =
            button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
        if (bar->isColourSpecified (id))
            colour = bar->findColour (id);
        else if (isColourSpecified (id))
            colour = findColour (id);
    }

    const auto text = button.getTextArea().toFloat();
    auto length = text.getWidth(), depth = text.getHeight();

    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    juce::TextLayout layout;
    createTabTextLayout (button, length, depth, colour, layout);

    juce::AffineTransform t;

    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            t = t.rotated (juce::MathConstants<float>::pi * -0.5f).translated (text.getX(), text.getBottom());
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            t = t.rotated (juce::MathConstants<float>::pi * 0.5f).translated (text.getRight(), text.getY());
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
        default: t = t.translated (text.getX(), text.getY()); break;
    }

    g.addTransform (t);
    layout.draw (g, juce::Rectangle<float> (length, depth));
}
