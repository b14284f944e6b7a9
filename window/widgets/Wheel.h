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

    /** From a release that moves it back until the listener that passes the rest value on has heard
        it (it then calls springBackHeard). Whoever shows other values in the wheel must leave it
        alone meanwhile, or the rest value never gets passed on. */
    bool isSpringingBack() const noexcept { return springingBack; }
    void springBackHeard() noexcept { springingBack = false; }

    float restValue = 0.0f;

private:
    bool springingBack = false;
};
