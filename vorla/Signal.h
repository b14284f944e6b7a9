#pragma once

namespace vorla
{
/** One sample of audio. It behaves like a float in every expression; as a type of its own it
    tells the reader (and the debugger's variables view) what a value carries. */
struct signal
{
    float value = 0.0f;

    constexpr signal() = default;
    constexpr signal (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }

    signal& operator+= (float v) noexcept
    {
        value += v;
        return *this;
    }
    signal& operator-= (float v) noexcept
    {
        value -= v;
        return *this;
    }
    signal& operator*= (float v) noexcept
    {
        value *= v;
        return *this;
    }
    signal& operator/= (float v) noexcept
    {
        value /= v;
        return *this;
    }
};

static_assert (sizeof (signal) == 4, "a signal is stored as one float");
} // namespace vorla
