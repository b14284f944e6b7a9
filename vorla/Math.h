#pragma once

namespace vorla
{
/** The few functions of one number that DSP code keeps reaching for, in single precision.
    They need no library header, which keeps every build quick. */
inline float sin (float x) noexcept { return __builtin_sinf (x); }
inline float cos (float x) noexcept { return __builtin_cosf (x); }
inline float tanh (float x) noexcept { return __builtin_tanhf (x); }
inline float exp (float x) noexcept { return __builtin_expf (x); }
inline float log (float x) noexcept { return __builtin_logf (x); }
inline float pow (float x, float y) noexcept { return __builtin_powf (x, y); }
inline float floor (float x) noexcept { return __builtin_floorf (x); }
inline float clamp (float x, float low, float high) noexcept { return x < low ? low : (x > high ? high : x); }
} // namespace vorla
