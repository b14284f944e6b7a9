#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mini plugin's wheel control. Let go, it springs back to its rest value, as a pitch wheel does;
    a wheel that rests at 0 stays where it was left, as a modulation wheel does. */
class Wheel : public juce::Slider
{
public:
    using juce::Slider::Slider;
    ~Wheel() override;

    void stoppedDragging() override;

    float restValue = 0.0f;
};
