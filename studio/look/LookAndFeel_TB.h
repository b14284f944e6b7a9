#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the studio's and the window's tab buttons: tabs with rounded upper corners, square
    where two tabs meet, and a width that suits short names. */
class LookAndFeel_TB : public juce::LookAndFeel_V3
{
public:
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    ~LookAndFeel_TB() override;

    /** The outline of a tab in its active area, open at the bottom. */
    static juce::Path tabShape (juce::Rectangle<int> activeArea, bool connectedOnLeft, bool connectedOnRight);
};
