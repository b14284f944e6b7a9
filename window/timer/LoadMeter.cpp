/*
 * Turns a block's processing time into a percentage: 480 samples at 48000 Hz last 10 ms, so 2.5 ms
 * gives 25.
 */
#include "window/timer/LoadMeter.h"

#include <algorithm>
#include <cmath>

double LoadMeter::percent (int blockSize, double sampleRate, double processMs) noexcept
{
    const double blockMs = sampleRate > 0.0 ? (double) blockSize * 1000.0 / sampleRate : 0.0;
    const double load = blockMs > 0.0 && std::isfinite (processMs) ? processMs / blockMs : 0.0;
    return std::clamp (load, 0.0, 1.0) * 100.0;
}
