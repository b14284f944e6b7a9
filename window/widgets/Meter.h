#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mini plugin's meter control: a bar the user cannot move and that shows no number. */
class Meter : public juce::Slider
{
public:
    using juce::Slider::Slider;
    ~Meter() override;

    juce::String getTextFromValue (double) override;
};
