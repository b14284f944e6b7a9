#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <functional>
#include <vector>

/** Test signals and ways to read a rendered picture. */
namespace Signals
{
inline std::vector<float> sine (double frequency, double sampleRate, int length, double amplitude = 1.0,
                                double phase = 0.0)
{
    std::vector<float> out ((size_t) length);
    for (int i = 0; i < length; ++i)
        out[(size_t) i] = (float) (amplitude * std::sin (phase + 2.0 * M_PI * frequency * i / sampleRate));
    return out;
}

inline std::vector<float> constant (float value, int length) { return std::vector<float> ((size_t) length, value); }

inline bool isWhite (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }
inline bool isYellow (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 60; }
inline bool isBlack (juce::Colour c) { return c.getRed() < 20 && c.getGreen() < 20 && c.getBlue() < 20; }

/** The rows of one image column whose pixels match. */
inline std::vector<int> rowsWhere (const juce::Image& image, int x, const std::function<bool (juce::Colour)>& match)
{
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (match (image.getPixelAt (x, y)))
            rows.push_back (y);
    return rows;
}

/** The topmost matching pixel of the whole image, as (x, y); (-1, -1) when none. */
inline juce::Point<int> topmost (const juce::Image& image, const std::function<bool (juce::Colour)>& match)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (match (image.getPixelAt (x, y)))
                return { x, y };
    return { -1, -1 };
}

inline int countWhere (const juce::Image& image, const std::function<bool (juce::Colour)>& match)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += match (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

inline int countDifferent (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

/** Where the loudest bin of a sine lies along a frequency axis of that length (range 0 linear,
    1 logarithmic in bins, 2 log10 of frequency from 1 Hz, 3 log2 of frequency from 8 Hz to 10 kHz),
    worked out from each axis' own definition. */
inline double peakOffset (int range, double length, double N, double rate, double frequency)
{
    const double bin = std::round (frequency * N / rate);
    const double f = bin * rate / N;
    switch (range)
    {
        case 0: return bin * length / (N / 2 + 1);
        case 1: return std::log10 (1.0 + 39.0 * bin / (N / 2)) / std::log10 (40.0) * length;
        case 2: return std::log10 (f) / std::log10 (rate / 2) * length;
        default: return std::log2 (f / 8.0) / std::log2 (1250.0) * length;
    }
}

/** Samples that an unstable filter gives. */
inline std::vector<float> unstable (int length)
{
    const float values[] = { std::nanf (""), INFINITY, -INFINITY, 1e30f, -1e38f };
    std::vector<float> out ((size_t) length);
    for (int i = 0; i < length; ++i)
        out[(size_t) i] = values[i % 5];
    return out;
}
} // namespace Signals
