#pragma once

#include "Constant.h"
#include "Frequency.h"

namespace vorla
{
/** A position within one cycle, in radians from 0 up to two pi. */
struct Phase
{
    float value = 0.0f;

    constexpr Phase() = default;
    constexpr Phase (float radians) noexcept
        : value (radians)
    {
    }
    constexpr operator float() const noexcept { return value; }

    /** Moves on by one sample of the frequency and wraps into one cycle; returns the phase
        before the step, so the first sample of a note starts at the phase it was given. */
    Phase operator+= (Frequency f) noexcept
    {
        const Phase now = *this;
        value += twoPi * f.perSample();
        if (value >= twoPi || value < 0.0f)
            value -= twoPi * __builtin_floorf (value / twoPi);
        return now;
    }

    /** The share of the cycle, from 0 up to 1. */
    float cycle() const noexcept { return value / twoPi; }
};
} // namespace vorla
