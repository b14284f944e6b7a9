#pragma once

namespace vorla
{
/** A level in decibels, 0 being full scale. `level->Amplitude` gives the linear factor. */
struct dB
{
    float value = 0.0f;

    constexpr dB() = default;
    constexpr dB (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }

    /** The last level converted through `->`, as a linear factor. */
    static float Amplitude;

    const dB* operator->() const noexcept
    {
        Amplitude = __builtin_powf (10.0f, value / 20.0f);
        return this;
    }
};
} // namespace vorla
