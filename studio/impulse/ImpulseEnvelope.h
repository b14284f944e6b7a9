#pragma once

#include "vorla/Graph.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace Code
{
/** Turns a recorded impulse response into what the studio's impulse plot draws: the peak level of
    each channel against time in seconds, in blocks short enough that a series never holds more than
    its 44100 points, cut off where the response has died away (never within the first second).

    Plain functions with no drawing, so that the plot only has to render the graph. Message thread. */
namespace ImpulseEnvelope
{
    /** At most this many channels are plotted, one series each. */
    constexpr int maxChannels = vorla::Graph::numSeries;

    /** A response below this peak level has died away. */
    constexpr float quiet = 0.001f;

    /** Samples per point: 1 up to 44100 samples, else the smallest power of two that brings the number
        of whole blocks down to 44100 or fewer. */
    int blockSize (int samples) noexcept;

    /** Replaces the graph's content with the envelope of the buffer: automatic axes, series k holding
        channel k. A buffer without samples leaves the graph as it is and returns false. */
    bool fill (vorla::Graph& graph, const juce::AudioBuffer<float>& buffer, float sampleRate) noexcept;

    /** Reads a whole recorded WAV file, every channel. False, with nothing changed, when the file is
        missing or is no readable WAV file. */
    bool read (const juce::File& file, juce::AudioBuffer<float>& samples, double& sampleRate);
} // namespace ImpulseEnvelope
} // namespace Code
