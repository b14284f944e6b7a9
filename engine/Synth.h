#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The framework's synthesiser, with its playback rate readable by the plug-in object. */
class Synth : public juce::Synthesiser
{
public:
    /** Stops all notes when the rate changes, then gives the rate to every voice. */
    void setCurrentPlaybackSampleRate (double rate) override;
};
