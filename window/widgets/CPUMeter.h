#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The load bar: a slider that reads its value as a percentage with one decimal. */
class CPUMeter : public juce::Slider
{
public:
    using juce::Slider::Slider;
    ~CPUMeter() override;

    juce::String getTextFromValue (double) override;
};
