#pragma once

namespace vorla
{
/** A value that changes at control rate, such as a gain worked out from a dial. It behaves
    like a float; the type says to the reader (and to the debugger) that it is no audio. */
struct param
{
    float value = 0.0f;

    constexpr param() = default;
    constexpr param (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }

    param& operator+= (float v) noexcept
    {
        value += v;
        return *this;
    }
    param& operator-= (float v) noexcept
    {
        value -= v;
        return *this;
    }
    param& operator*= (float v) noexcept
    {
        value *= v;
        return *this;
    }
    param& operator/= (float v) noexcept
    {
        value /= v;
        return *this;
    }
};
} // namespace vorla
