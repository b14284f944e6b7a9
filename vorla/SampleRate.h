#pragma once

namespace vorla
{
/** Samples per second. */
struct SampleRate
{
    float value = 44100.0f;

    constexpr SampleRate() = default;
    constexpr SampleRate (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }
};

/** The rate the mini plugin runs at; the host keeps it current before every block. */
extern SampleRate sampleRate;
} // namespace vorla
