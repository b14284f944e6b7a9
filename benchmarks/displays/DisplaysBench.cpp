#include "benchmarks/Figure.h"
#include "displays/AudioOscilloscope.h"
#include "displays/DisplayFeed.h"
#include "displays/Sonogram.h"
#include "displays/Spectroscope.h"

#include <chrono>
#include <cmath>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double rate = 44100.0;
constexpr int blockSize = 512, seconds = 4;
constexpr int width = 640, height = 300;

/** Music-like test material: a few partials and a little noise, so that every bin has a level. */
juce::AudioBuffer<float> material()
{
    juce::AudioBuffer<float> buffer (1, (int) rate * seconds);
    juce::Random random (7);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = i / rate;
        buffer.setSample (0, i,
                          (float) (0.3 * std::sin (2 * M_PI * 220 * t) + 0.2 * std::sin (2 * M_PI * 1375 * t)
                                   + 0.1 * std::sin (2 * M_PI * 6000 * t) + 0.05 * (random.nextFloat() - 0.5f)));
    }
    return buffer;
}

/** Milliseconds of message-thread work per second of audio: the audio side feeds each block as the
    processor does; every tick (the window's 50 ms timer, or the scope's own 33 ms one) the display
    processes what arrived and paints itself, and only that is timed. */
double messageMsPerSecond (drow::GraphicalComponent& display, int flags, double tickMs, bool viaWindowTimer)
{
    const auto audio = material();
    juce::Image screen (juce::Image::RGB, width, height, true);
    drow::DisplayFeed::Displays displays;
    displays.oscilloscope = dynamic_cast<drow::AudioOscilloscope*> (&display);
    displays.spectroscope = dynamic_cast<drow::Spectroscope*> (&display);
    displays.sonogram = dynamic_cast<drow::Sonogram*> (&display);

    const int samplesPerTick = (int) (rate * tickMs / 1000.0);
    Clock::duration spent{};
    int sinceTick = 0;
    juce::AudioBuffer<float> block (1, blockSize);
    for (int start = 0; start + blockSize <= audio.getNumSamples(); start += blockSize)
    {
        block.copyFrom (0, 0, audio, 0, start, blockSize);
        drow::DisplayFeed::feed (flags, displays, block, nullptr, 0, (float) rate);
        sinceTick += blockSize;
        if (sinceTick < samplesPerTick)
            continue;
        sinceTick -= samplesPerTick;

        const auto begin = Clock::now();
        if (viaWindowTimer)
            drow::DisplayFeed::tick (flags, flags == 5 ? 1 : 2, displays);
        else
            display.timerCallback();
        juce::Graphics g (screen);
        display.paintEntireComponent (g, true);
        spent += Clock::now() - begin;
    }
    return std::chrono::duration<double, std::milli> (spent).count() / seconds;
}

/** The budget is the audio's own time: a display may take a tenth of it at its defaults. */
Figure figure (const std::string& name, double msPerSecond, double target)
{
    return { name, "ms", msPerSecond, 1000.0, target };
}

std::vector<Figure> measure()
{
    std::vector<Figure> figures;
    {
        drow::AudioOscilloscope scope;
        scope.setSize (width, height);
        figures.push_back (figure ("displays, ms of message thread per audio s: scope",
                                   messageMsPerSecond (scope, 1 | 2, 33.0, false), 0.1));
    }
    // The spectral displays at their own default size and at the largest the menu offers; only the
    // defaults have a target.
    const auto spectral = [&] (auto& display, const char* name, int flags, int sizeLog2)
    {
        display.setSize (width, height);
        if (sizeLog2 != 0)
            display.setFFTSizeLog2 (sizeLog2);
        const std::string size = sizeLog2 == 0 ? "default" : std::to_string (1 << sizeLog2);
        figures.push_back (figure (std::string ("displays, ms of message thread per audio s: ") + name + " " + size,
                                   messageMsPerSecond (display, flags, 50.0, true), sizeLog2 == 0 ? 0.1 : 0.0));
    };
    for (int sizeLog2 : { 0, 15 })
    {
        drow::Spectroscope spectrum (16);
        spectral (spectrum, "spectrum", 1 | 4, sizeLog2);
        drow::Sonogram sonogram (16);
        spectral (sonogram, "sonogram", 1 | 8, sizeLog2);
    }
    return figures;
}

const Figures::Entry entry ("displays", measure);
} // namespace
