#pragma once

#include "Buffer.h"
#include "Console.h"
#include "Signal.h"

namespace vorla
{
/** The mini plugin's line to the studio: text for the console and a debug signal for the
    displays.

        x >> debug;                    // shows x on the scope in place of the output
        debug.print ("gain %f\n", g);  // a line in the studio's console

    Both run on the render thread and never allocate. */
struct Debug
{
    using Buffer = vorla::buffer<16384>;

    signal in;
    Console console;

    /** The debug signal of this block, from its start; one per program. */
    static Buffer buffer;
    static unsigned count;
    static bool handedOver;

    void operator<< (signal x) noexcept
    {
        in = x;
        if (handedOver)
        {
            count = 0;
            handedOver = false;
        }
        if (count < Buffer::length)
            buffer.data[count++] = x;
    }

    /** printf-style text for the console; a full console drops the rest. */
    void print (const char* format, ...) noexcept;

    /** What the host takes after each block: the debug samples written since the last time. */
    static const float* takeSamples (int& samples) noexcept
    {
        samples = handedOver ? 0 : int (count);
        handedOver = true;
        return buffer.data;
    }
};

inline signal operator>> (signal x, Debug& d) noexcept
{
    d << x;
    return x;
}

/** The mini plugin's console and debug signal: one per program. */
extern Debug debug;
} // namespace vorla
