#include "displays/AudioOscilloscopeBuffer.h"

namespace drow
{
void AudioOscilloscope::Buffer::restartColumn() noexcept
{
    runningMinimum = std::numeric_limits<float>::max();
    runningMaximum = -std::numeric_limits<float>::max();
    runningCount = 0;
}

void AudioOscilloscope::Buffer::addSample (float sample) noexcept
{
    if (size == 0)
        return;

    runningMinimum = juce::jmin (runningMinimum, sample);
    runningMaximum = juce::jmax (runningMaximum, sample);
    if (++runningCount >= samplesPerColumn)
    {
        columns[writeIndex] = { runningMinimum, runningMaximum, (runningMaximum + runningMinimum) * 0.5f,
                                runningCount };
        writeIndex = (writeIndex + 1) % size;
        restartColumn();
    }
}

void AudioOscilloscope::Buffer::addSamples (const float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        addSample (samples[i]);
}

void AudioOscilloscope::Buffer::setSize (int newSize)
{
    if (newSize == size)
        return;
    size = juce::jmax (0, newSize);
    columns.calloc ((size_t) juce::jmax (1, size));
    writeIndex = readIndex = 0;
    restartColumn();
}

void AudioOscilloscope::Buffer::clear() noexcept
{
    if (size > 0)
        std::fill (columns.getData(), columns.getData() + size, Column{});
    // The read index restarts too, so that a debug signal that comes back is drawn from its own
    // first column and not across a whole ring of stale positions.
    writeIndex = readIndex = 0;
    restartColumn();
    hasData = false;
}
} // namespace drow
