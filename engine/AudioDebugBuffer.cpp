/*
 * Copies a block and adds a silent channel after its own: two channels become three.
 */
#include "engine/AudioDebugBuffer.h"

namespace juce
{
AudioDebugBuffer& AudioDebugBuffer::operator= (const AudioBuffer<float>& source)
{
    // Assigning a buffer to itself would otherwise add a channel to its own source.
    if (&source == this)
        return *this;

    const int channels = source.getNumChannels();
    const int samples = source.getNumSamples();
    setSize (channels + 1, samples, false, false, true);

    if (source.hasBeenCleared())
    {
        clear();
        return *this;
    }

    for (int c = 0; c < channels; ++c)
        copyFrom (c, 0, source, c, 0, samples);
    clear (channels, 0, samples);
    return *this;
}
} // namespace juce
