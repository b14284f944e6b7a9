#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** Hands the host's transport position from the render thread to the window's timer. The writer
    never waits; the reader retries until it has a copy that no write overlapped. */
class PositionSnapshot
{
public:
    /** Render thread. */
    void write (const juce::AudioPlayHead::PositionInfo&) noexcept;

    /** Any other thread. */
    juce::AudioPlayHead::PositionInfo read() const noexcept;

private:
    std::atomic<unsigned> sequence{ 0 };
    juce::AudioPlayHead::PositionInfo position;
};
