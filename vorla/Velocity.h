#pragma once

namespace vorla
{
/** How hard a key was struck, from 0 to 1. */
struct Velocity
{
    float value = 0.0f;

    constexpr Velocity() = default;
    constexpr Velocity (float v) noexcept
        : value (v)
    {
    }
    constexpr operator float() const noexcept { return value; }
};
} // namespace vorla
