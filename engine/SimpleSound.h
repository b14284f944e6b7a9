#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The one sound of the synth: every note on every channel. */
class SimpleSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
