#pragma once

#include "displays/GraphicalComponent.h"

namespace drow
{
class FFTEngine;

/** Maps frequencies and FFT bins to offsets along a display's frequency axis and back, for one
    axis length, FFT size, sample rate and range. Cheap to build: displays make a fresh one for
    every frame so that it always matches the current settings. */
class GraphicalComponent::Spectrum
{
public:
    enum Range
    {
        linear = 0,
        logarithmic = 1, ///< log10 of (1 + 39 bin / (N / 2)): bin 0 to bin N / 2 over the whole length
        audio = 2,       ///< log10 of frequency, 1 Hz to half the sample rate
        music = 3        ///< log2 of frequency, 8 Hz to 10 kHz
    };

    /** log10 (40). */
    static const float log40;

    Spectrum (float length, const FFTEngine& engine, float sampleRate, int range);
    Spectrum (float length, int fftSize, float sampleRate, int range);

    float getOffsetAt (float frequency) const { return (this->*row->offsetAt) (frequency); }
    float getBinOffset (float bin) const { return (this->*row->binOffset) (bin); }
    float getFrequencyAt (float offset) const { return (this->*row->frequencyAt) (offset); }

    float getOffsetAt_lin (float f) const;
    float getBinOffset_lin (float b) const;
    float getFrequencyAt_lin (float x) const;
    float getOffsetAt_log (float f) const;
    float getBinOffset_log (float b) const;
    float getFrequencyAt_log (float x) const;
    float getOffsetAt_log10 (float f) const;
    float getBinOffset_log10 (float b) const;
    float getFrequencyAt_log10 (float x) const;
    float getOffsetAt_log2 (float f) const;
    float getBinOffset_log2 (float b) const;
    float getFrequencyAt_log2 (float x) const;

    /** Calls line (frequency, thick) for each grid line of a range below the Nyquist frequency:
        the thin ticks, then (except on the music range) the thicker decades. */
    template <typename Function>
    static void forEachGridLine (int range, float nyquist, Function&& line);

private:
    struct Row
    {
        float (Spectrum::*offsetAt) (float) const;
        float (Spectrum::*binOffset) (float) const;
        float (Spectrum::*frequencyAt) (float) const;
    };
    static const Row table[4];

    float L, lastBin, k1, k2, k3, k4, k5, low, high, k6;
    const Row* row;
};

template <typename Function>
void GraphicalComponent::Spectrum::forEachGridLine (int range, float nyquist, Function&& line)
{
    // Counted in double: a float sum stops growing long before a high sample rate's Nyquist.
    const double top = nyquist;
    if (range == music)
    {
        for (double t = 2.0439496; t < top; t *= 2.0)
            line ((float) t, false);
        return;
    }

    for (double t = 0.0; t < top;)
    {
        line ((float) t, false);
        if (range == linear)
            t += 1000.0;
        else if (range == audio && t < 10.0)
            t += 1.0;
        else if (range == audio && t < 100.0)
            t += 10.0;
        else
            t += t < 1000.0 ? 100.0 : t < 10000.0 ? 1000.0 : 10000.0;
    }

    for (double t = 10.0; t < top; t *= 10.0)
        line ((float) t, true);
}
} // namespace drow
