#pragma once

#include <cmath>
#include <functional>
#include <vector>

/** A stretch of audio meant to repeat. Everything added to it wraps around its end, so a note that
    rings past the end carries on at the start, and effects are run until they settle into the loop:
    played over and over, the file has no seam to hear. */
class Loop
{
public:
    Loop (int channels, int frames, double sampleRate);

    int channels() const { return (int) data.size(); }
    int frames() const { return (int) data[0].size(); }
    double rate() const { return sampleRate; }

    float* channel (int c) { return data[(size_t) c].data(); }
    const float* channel (int c) const { return data[(size_t) c].data(); }

    /** Adds a sound that starts at a time (in seconds) into one channel, wrapping past the end. */
    void add (int channel, double seconds, const std::vector<float>& sound, float gain = 1.0f);

    /** Adds to every channel with the given gains (a pan as left/right gains). */
    void add (double seconds, const std::vector<float>& sound, float left, float right);

    /** Runs a stateful effect over one channel until its state repeats with the loop. */
    void process (int channel, const std::function<float (float)>& effect, int settlingPasses = 3);

    /** Scales every channel so that the loudest sample peaks at the level. */
    void normalise (float peak);

    /** The loop's frequency grid: the nearest frequency that fits a whole number of cycles. */
    double fit (double frequency) const;

private:
    std::vector<std::vector<float>> data;
    double sampleRate;
};
