#pragma once

#include "studio/plot/Graph.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Code
{
/** The studio's "Impulse" tab: a recorded impulse response as the peak level of each channel
    against time in seconds, cut off where the response has died away. It is the studio's plot,
    filled from an audio buffer instead of from a mini plugin's graph. Message thread. */
class ImpulsePlot : public Graph
{
public:
    ImpulsePlot();
    ~ImpulsePlot() override;

    /** Replaces the plot's content with the buffer's peak envelope and renders it; a buffer
        without samples leaves the plot as it was. */
    void plot (const juce::AudioBuffer<float>& buffer, float sampleRate);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImpulsePlot)
};
} // namespace Code
