#pragma once

namespace vorla
{
/** A linear level, 1 being full scale. `level->dB` gives it in decibels. */
struct Amplitude
{
    float value = 0.0f;

    constexpr Amplitude() = default;
    constexpr Amplitude (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }

    /** The last level converted through `->`, in decibels. */
    static float dB;

    const Amplitude* operator->() const noexcept
    {
        dB = 20.0f * __builtin_log10f (value);
        return this;
    }
};
} // namespace vorla
