#pragma once

/** The processor's load as the window shows it: the smoothed time spent on a block as a share of the
    block's own duration, in percent. */
struct LoadMeter
{
    /** 0 before the host has prepared the processor (no rate or block size yet); at most 100. */
    static double percent (int blockSize, double sampleRate, double processMs) noexcept;
};
