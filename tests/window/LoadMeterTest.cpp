#include "window/timer/LoadMeter.h"

#include <gtest/gtest.h>

#include <limits>

TEST (LoadMeter, ShareOfTheBlockInPercent)
{
    const struct
    {
        int blockSize;
        double sampleRate, processMs, expected;
    } cases[] = {
        { 480, 48000.0, 2.5, 25.0 },   // a 10 ms block
        { 512, 0.0, 1.0, 0.0 },        // not prepared yet
        { 0, 48000.0, 1.0, 0.0 },      // no block size yet
        { 480, 48000.0, 30.0, 100.0 }, // longer than the block
        { 480, 48000.0, -1.0, 0.0 },   { 480, 48000.0, std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (LoadMeter::percent (c.blockSize, c.sampleRate, c.processMs), c.expected)
            << c.blockSize << " " << c.sampleRate << " " << c.processMs;
}
