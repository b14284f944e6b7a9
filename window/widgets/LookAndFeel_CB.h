#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the window's example box: a grey, glossy capsule rounded on its left with two small
    arrows in the button area. */
class LookAndFeel_CB : public juce::LookAndFeel_V3
{
public:
    ~LookAndFeel_CB() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    /** The capsule. x and y are unused: the shape always starts at (0.5, 0.5). An unhighlighted
        capsule loses its colour's saturation, so the box shows grey tones of it. */
    void drawBackground (juce::Graphics&, int x, int y, int width, int height, const juce::Colour&, bool highlighted,
                         bool isButtonDown);
};
