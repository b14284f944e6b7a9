#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The tabbed area of the studio and of the plug-in window: the tab bar always on top, the page area
    with rounded lower corners, and optionally pages of a fixed height with a logo drawn below them. */
class TabbedComponent_ : public juce::TabbedComponent
{
public:
    explicit TabbedComponent_ (juce::TabbedButtonBar::Orientation = juce::TabbedButtonBar::TabsAtTop);
    ~TabbedComponent_() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Takes the tab strip off the top of content and returns it; with a content height set, the
        outline's bottom is moved up so that the pages end at that height. */
    virtual juce::Rectangle<int> getTabArea (juce::Rectangle<int>& content, juce::BorderSize<int>& outline,
                                             juce::TabbedButtonBar::Orientation);

    /** The framework keeps these two private, so they are mirrored here for the layout. */
    void setOutline (int thickness);
    void setIndent (int indent);

    /** The panel area that every page gets in the current size. */
    juce::Rectangle<int> getPageArea();

    /** Drawn under the pages when contentHeight is set; not owned. */
    juce::Image* logo = nullptr;

    /** When not 0, the pages end this far below the top and the logo is drawn below them. */
    int contentHeight = 0;

    /** Where the logo goes for the current size. */
    juce::Rectangle<float> logoArea() const;

private:
    int outlineThickness = 1, edgeIndent = 0;
};
