/*
 * Formats the load for display: 12.34 reads as "12.3%".
 */
#include "window/widgets/CPUMeter.h"

CPUMeter::~CPUMeter() = default;

juce::String CPUMeter::getTextFromValue (double value) { return juce::String (value, 1) + "%"; }
