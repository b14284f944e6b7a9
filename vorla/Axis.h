#pragma once

namespace vorla
{
/** The range of one axis of a plot. A range whose ends are equal asks the plot to find its
    own range from the data. */
struct Axis
{
    double minimum = 0.0;
    double maximum = 0.0;

    constexpr bool empty() const noexcept { return minimum == maximum; }

    /** Whether every bit of both ends is set: the pattern of `Automatic`, which no range
        computed from numbers ever has. */
    bool isAutomatic() const noexcept
    {
        return __builtin_bit_cast(unsigned long long, minimum) == ~0ull
               && __builtin_bit_cast(unsigned long long, maximum) == ~0ull;
    }
};

/** Pass this for an axis whose range the plot should find from the data. */
static const Axis Automatic = { __builtin_bit_cast(double, ~0ull), __builtin_bit_cast(double, ~0ull) };

static_assert (sizeof (Axis) == 16, "axis record");
} // namespace vorla
