/*
 * Converts between frequency, bin number and offset under four scalings. The constructor works out
 * the constants for one range and picks a table row of member functions, so later conversions
 * don't test the range again. The first two scalings are defined on bins and turn a frequency into
 * a bin first; the last two are defined on frequency and turn a bin into hertz first.
 */
#include "displays/Spectrum.h"

#include "displays/analysis/FFTEngine.h"

namespace drow
{
const float GraphicalComponent::Spectrum::log40 = std::log10 (40.0f);

// Indexed by Range, so the rows must stay in the order of that enum.
const GraphicalComponent::Spectrum::Row GraphicalComponent::Spectrum::table[4] = {
    { &Spectrum::getOffsetAt_lin, &Spectrum::getBinOffset_lin, &Spectrum::getFrequencyAt_lin },
    { &Spectrum::getOffsetAt_log, &Spectrum::getBinOffset_log, &Spectrum::getFrequencyAt_log },
    { &Spectrum::getOffsetAt_log10, &Spectrum::getBinOffset_log10, &Spectrum::getFrequencyAt_log10 },
    { &Spectrum::getOffsetAt_log2, &Spectrum::getBinOffset_log2, &Spectrum::getFrequencyAt_log2 },
};

GraphicalComponent::Spectrum::Spectrum (float length, const FFTEngine& engine, float sampleRate, int range)
    : Spectrum (length, engine.getFFTSize(), sampleRate, range)
{
}

GraphicalComponent::Spectrum::Spectrum (float length, int fftSize, float R, int range)
{
    range = juce::jlimit (0, 3, range);
    const float N = (float) fftSize;
    L = length;
    lastBin = N / 2.0f;
    // k1 and k3 belong together: at bin N / 2 the logarithm's argument is 39 + 1 = 40, and log10
    // (40) * k1 is exactly L.
    k1 = L / log40;
    // One step per bin, counting bin 0: with N = 1024 and L = 513 each bin is 1 wide.
    k2 = L / (N / 2.0f + 1.0f);
    k3 = 39.0f / (N / 2.0f);
    // k4 turns hertz into bins and k5 bins into hertz: with N = 1024 and R = 48000 a bin is 46.875
    // Hz wide.
    k4 = N / R;
    k5 = R / N;
    low = range == music ? 8.0f : range == linear ? 0.0f : 1.0f;
    high = range == music ? 10000.0f : R * 0.5f;
    // Scales the logarithm so that low maps to 0 and high to 1. The linear range has low = 0 and
    // must not reach the division.
    k6 = range == music ? 1.0f / std::log2 (high / low) : range == linear ? 0.0f : 1.0f / std::log10 (high / low);
    row = &table[range];
}

float GraphicalComponent::Spectrum::getOffsetAt_lin (float f) const { return juce::jmax (0.0f, f * k4 * k2); }
float GraphicalComponent::Spectrum::getBinOffset_lin (float b) const { return juce::jmax (0.0f, b * k2); }
float GraphicalComponent::Spectrum::getFrequencyAt_lin (float x) const { return x / k2 * k5; }

float GraphicalComponent::Spectrum::getOffsetAt_log (float f) const
{
    // Adding 1 puts bin 0 at offset 0 instead of minus infinity.
    return juce::jmax (0.0f, std::log10 (f * k4 * k3 + 1.0f) * k1);
}
float GraphicalComponent::Spectrum::getBinOffset_log (float b) const
{
    return juce::jmax (0.0f, std::log10 (b * k3 + 1.0f) * k1);
}
float GraphicalComponent::Spectrum::getFrequencyAt_log (float x) const
{
    // Undoes the steps in reverse: x = L gives 40 - 1 = 39, then bin N / 2, then half the sample
    // rate.
    return (std::pow (10.0f, x / k1) - 1.0f) / k3 * k5;
}

float GraphicalComponent::Spectrum::getOffsetAt_log10 (float f) const
{
    // Frequencies outside the range land on the left edge; this also keeps bin 0, at 0 Hz, away
    // from the logarithm.
    return f < low || f > high ? 0.0f : std::log10 (f / low) * k6 * L;
}
float GraphicalComponent::Spectrum::getBinOffset_log10 (float b) const { return getOffsetAt_log10 (b * k5); }
float GraphicalComponent::Spectrum::getFrequencyAt_log10 (float x) const
{
    return std::pow (10.0f, std::log10 (high / low) * x / L) * low;
}

float GraphicalComponent::Spectrum::getOffsetAt_log2 (float f) const
{
    // The range spans log2 (1250), about 10.29 octaves, so with L = 1000 each octave is about 97
    // wide.
    return f < low || f > high ? 0.0f : std::log2 (f / low) * k6 * L;
}
float GraphicalComponent::Spectrum::getBinOffset_log2 (float b) const { return getOffsetAt_log2 (b * k5); }
float GraphicalComponent::Spectrum::getFrequencyAt_log2 (float x) const
{
    return std::pow (2.0f, std::log2 (high / low) * x / L) * low;
}
} // namespace drow
