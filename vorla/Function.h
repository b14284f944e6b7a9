#pragma once

namespace vorla
{
/** A function of one value as an object that keeps its last input and output, so that it can
    stand in a chain (`x >> sqr`) and show both in the debugger. */
template <typename Value>
struct Function
{
    using Body = Value (*) (Value);

    Body body;
    Value in{};
    Value out{};

    constexpr Function (Body b) noexcept
        : body (b)
    {
    }

    Value operator() (Value x) noexcept
    {
        in = x;
        out = body (x);
        return out;
    }
};

template <typename Value>
Value operator>> (Value x, Function<Value>& f) noexcept
{
    return f (x);
}

namespace Functions
{
    inline float squareRoot (float x) noexcept { return __builtin_sqrtf (x); }
    inline float absolute (float x) noexcept { return __builtin_fabsf (x); }
    inline float square (float x) noexcept { return x * x; }
    inline float cube (float x) noexcept { return x * x * x; }
} // namespace Functions

[[maybe_unused]] static Function<float> sqrt{ Functions::squareRoot };
[[maybe_unused]] static Function<float> abs{ Functions::absolute };
[[maybe_unused]] static Function<float> sqr{ Functions::square };
[[maybe_unused]] static Function<float> cube{ Functions::cube };
} // namespace vorla
