#pragma once

namespace vorla
{
/** A named number that never changes, such as pi. */
struct constant
{
    float value;

    constexpr constant (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }
};

static constexpr constant pi = 3.14159265358979f;
static constexpr constant twoPi = 6.28318530717959f;
} // namespace vorla
