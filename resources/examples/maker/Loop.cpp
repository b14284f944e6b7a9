/*
 * Holds audio that repeats: sounds are added with their tails wrapped round the end, effects run
 * over the whole length, and levels and frequencies are fitted to it.
 */
#include "Loop.h"

#include <algorithm>

Loop::Loop (int channels, int frames, double rate)
    : data ((size_t) channels, std::vector<float> ((size_t) frames, 0.0f))
    , sampleRate (rate)
{
}

void Loop::add (int c, double seconds, const std::vector<float>& sound, float gain)
{
    auto& out = data[(size_t) c];
    const auto n = (long) out.size();
    // The remainder keeps its sign, so a negative start is moved up: with 100 frames, -30 becomes
    // 70.
    long at = ((long) std::lround (seconds * sampleRate)) % n;
    if (at < 0)
        at += n;
    for (size_t i = 0; i < sound.size(); ++i)
        out[(size_t) ((at + (long) i) % n)] += sound[i] * gain;
}

void Loop::add (double seconds, const std::vector<float>& sound, float left, float right)
{
    add (0, seconds, sound, left);
    if (channels() > 1)
        add (1, seconds, sound, right);
}

void Loop::process (int c, const std::function<float (float)>& effect, int passes)
{
    auto& x = data[(size_t) c];
    // Each pass reads the untouched input and overwrites y; what carries over between passes is
    // the effect's own state.
    std::vector<float> y (x.size());
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < x.size(); ++i)
            y[i] = effect (x[i]);
    x = y;
}

void Loop::normalise (float peak)
{
    float largest = 0.0f;
    for (auto& c : data)
        for (auto v : c)
            largest = std::max (largest, std::abs (v));
    if (largest > 0.0f)
        for (auto& c : data)
            for (auto& v : c)
                v *= peak / largest;
}

double Loop::fit (double frequency) const
{
    const double seconds = frames() / sampleRate;
    // At least one cycle, so a very low frequency never becomes zero.
    return std::max (1.0, std::round (frequency * seconds)) / seconds;
}
