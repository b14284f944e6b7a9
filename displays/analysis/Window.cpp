/*
 * Tabulates a window shape and the gain that makes up for its loss of level. The constructor,
 * setSize and setType all end in compute, which fills the table from value and derives the gain
 * from the same coefficients, so both always match the current size and type. Applying the window
 * only multiplies by the table; the caller has to use the gain itself.
 */
#include "displays/analysis/Window.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace drow
{
const char* const Window::names[numTypes] = {
    "Rectangular",          "Hann",     "Hamming",       "Cosine",   "Lanczos", "Zero-end Triangle",
    "Nonzero-end Triangle", "Gaussian", "Bartlett-Hann", "Blackman", "Nuttall", "Blackman-Harris",
    "Blackman-Nuttall",     "Flat Top"
};

Window::Window (int newSize, int newType)
    : size (juce::jmax (0, newSize))
    , type (newType)
{
    compute();
}

void Window::setSize (int newSize)
{
    size = juce::jmax (0, newSize);
    compute();
}

void Window::setType (int newType)
{
    type = juce::jlimit (0, numTypes - 1, newType);
    compute();
}

void Window::apply (float* samples, int numSamples) const noexcept
{
    // Samples beyond the table's size are left as they are.
    juce::FloatVectorOperations::multiply (samples, table.getData(), juce::jmin (numSamples, size));
}

namespace
{
    /** Generalised cosine window: a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x) + a4 cos(4x). */
    double cosineSum (double x, double a0, double a1, double a2, double a3 = 0.0, double a4 = 0.0) noexcept
    {
        // The alternating signs make the terms cancel at the ends and add up in the middle:
        // Blackman gives 0.42 - 0.5 + 0.08 = 0 at x = 0 and 0.42 + 0.5 + 0.08 = 1 at x = pi.
        return a0 - a1 * std::cos (x) + a2 * std::cos (2.0 * x) - a3 * std::cos (3.0 * x) + a4 * std::cos (4.0 * x);
    }
} // namespace

double Window::value (int type, int n, int size) noexcept
{
    // A single point would make last zero, and the divisions below need it to be positive.
    if (size <= 1)
        return 1.0;

    // Dividing by size - 1 makes the window symmetric, with its final point at x = 2 pi.
    const double last = size - 1.0;
    const double x = juce::MathConstants<double>::twoPi * n / last;
    const double centre = last * 0.5;

    switch (type)
    {
        case hann: return cosineSum (x, 0.5, 0.5, 0.0);
        case hamming: return cosineSum (x, 0.54, 0.46, 0.0);
        case cosine: return std::sin (juce::MathConstants<double>::pi * n / last);
        case lanczos:
        {
            const double t = juce::MathConstants<double>::pi * (2.0 * n / last - 1.0);
            // The middle point of an odd size has t = 0, where sin (t) / t would be 0 / 0; its
            // limit is 1.
            return t == 0.0 ? 1.0 : std::sin (t) / t;
        }
        case triangularZeroEnd: return 1.0 - std::abs ((n - centre) / centre);
        // The wider divisor keeps the ends above zero: size 5 gives 0.2, 0.6, 1, 0.6, 0.2, where
        // the zero-end shape gives 0, 0.5, 1, 0.5, 0.
        case triangularNonZeroEnd: return 1.0 - std::abs ((n - centre) / (size * 0.5));
        case gaussian:
        {
            constexpr double sigma = 0.4;
            const double t = (n - centre) / (sigma * centre);
            return std::exp (-0.5 * t * t);
        }
        case bartlettHann: return 0.62 - 0.48 * std::abs (n / last - 0.5) - 0.38 * std::cos (x);
        case blackman: return cosineSum (x, 0.42, 0.5, 0.08);
        case nuttall: return cosineSum (x, 0.355768, 0.487396, 0.144232, 0.012604);
        case blackmanHarris: return cosineSum (x, 0.35875, 0.48829, 0.14128, 0.01168);
        case blackmanNuttall: return cosineSum (x, 0.3635819, 0.4891775, 0.1365995, 0.0106411);
        case flatTop: return cosineSum (x, 0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368);
        // A type outside the enum is treated as rectangular.
        case rectangular:
        default: return 1.0;
    }
}

void Window::compute()
{
    table.realloc ((size_t) juce::jmax (1, size));
    double sum = 0.0;
    for (int n = 0; n < size; ++n)
    {
        const double w = value (type, n, size);
        table[n] = (float) w;
        sum += w;
    }
    // A Hann window of 5 points sums to 2, so its gain is 2.5. An empty table sums to zero and
    // keeps a gain of 1.
    gain = sum > 0.0 ? (float) (size / sum) : 1.0f;
}
} // namespace drow
