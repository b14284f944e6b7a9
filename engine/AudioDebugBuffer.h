#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{
/** A copy of a block with one channel more, the debug channel, which starts silent. Memory is
    only allocated when the channel count or the block length changes. */
class AudioDebugBuffer : public AudioBuffer<float>
{
public:
    AudioDebugBuffer() = default;
    AudioDebugBuffer (int channels, int samples)
        : AudioBuffer<float> (channels, samples)
    {
    }

    AudioDebugBuffer& operator= (const AudioBuffer<float>& source);
};
} // namespace juce
