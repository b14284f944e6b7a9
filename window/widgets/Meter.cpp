/*
 * Returns empty text for every value, so no number appears.
 */
#include "window/widgets/Meter.h"

Meter::~Meter() = default;

juce::String Meter::getTextFromValue (double) { return {}; }
