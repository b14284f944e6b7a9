#pragma once

namespace vorla
{
/** The last `size` samples written, for delays and echoes. `size` is a power of two, so the
    positions wrap with a mask and never leave the buffer. */
template <unsigned size>
struct buffer
{
    static_assert (size > 0 && (size & (size - 1)) == 0, "a buffer's size is a power of two");

    static constexpr unsigned length = size;

    float data[size] = {};
    unsigned mask = size - 1;
    unsigned position = 0;

    void write (float sample) noexcept
    {
        data[position & mask] = sample;
        position = (position + 1) & mask;
    }

    /** The sample written `delay` samples before the latest one (0 is the latest). */
    float read (unsigned delay) const noexcept { return data[(position - 1 - delay) & mask]; }

    /** As read(), between two samples for a delay with a fraction. A delay longer than the
        buffer reads its oldest sample; a negative one, or one that is not a number, the latest. */
    float read (float delay) const noexcept
    {
        constexpr float longest = float (size - 1);
        if (!(delay > 0.0f))
            delay = 0.0f;
        else if (delay > longest)
            delay = longest;
        const unsigned whole = unsigned (delay);
        if (whole >= size - 1)
            return read (size - 1);
        const float part = delay - float (whole);
        return read (whole) * (1.0f - part) + read (whole + 1) * part;
    }

    void clear() noexcept
    {
        for (auto& s : data)
            s = 0.0f;
        position = 0;
    }
};
} // namespace vorla
