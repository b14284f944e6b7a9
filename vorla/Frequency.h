#pragma once

#include "SampleRate.h"

namespace vorla
{
/** Cycles per second (Hz). */
struct Frequency
{
    float value = 0.0f;

    constexpr Frequency() = default;
    constexpr Frequency (float hz) noexcept
        : value (hz)
    {
    }
    constexpr operator float() const noexcept { return value; }

    /** The share of one cycle that passes in one sample at the current rate. */
    float perSample() const noexcept { return value / sampleRate.value; }
};
} // namespace vorla
