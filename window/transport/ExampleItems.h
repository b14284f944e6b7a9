#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The example box's items, each named after the bundle resource it loads. */
namespace ExampleItems
{
/** Effect build: the example sounds have ids 1 to 14, the voices 15 to 23. */
constexpr int firstVoiceId = 15;
constexpr int plotImpulseResponseId = 24;
constexpr const char* plotImpulseResponse = "Plot Impulse Response";

extern const char* const sounds[14];
extern const char* const voices[9];

/** Fills the box for the build: the synth's two pieces, or the effect's sounds, voices and the
    impulse-response measurement. */
void fill (juce::ComboBox&, bool synth);
} // namespace ExampleItems
