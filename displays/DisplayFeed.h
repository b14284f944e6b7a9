#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace drow
{
class AudioOscilloscope;
class Spectroscope;
class Sonogram;

/** How the window's display word routes the audio thread's samples to the one visible display,
    and lets that display process them on the window's timer.

    The word: bit 0 turns the feed on; bit (i + 1) is set while window tab i is current (Scope,
    Spectrum, Sonogram, Settings). */
class DisplayFeed
{
public:
    enum Flag : int
    {
        feedOn = 1,
        scopeTab = 2,
        spectrumTab = 4,
        sonogramTab = 8,
        settingsTab = 16
    };

    /** The displays, any of them null; borrowed. */
    struct Displays
    {
        AudioOscilloscope* oscilloscope = nullptr;
        Spectroscope* spectroscope = nullptr;
        Sonogram* sonogram = nullptr;
    };

    /** Audio thread, once per block, after the mono mix is in channel 0 of mono. With the feed on,
        exactly one display gets the block: the first that exists and has its bit. debug may be
        null; the oscilloscope takes all debugCount samples, the others at most the block's length.
        Allocates nothing; waits only for the oscilloscope's lock while it draws. */
    static void feed (int flags, const Displays&, const juce::AudioBuffer<float>& mono, const float* debug,
                      int debugCount, float sampleRate);

    /** Message thread, on each tick of the window's timer. Rewrites the word for the current tab
        (when the feed is on) and lets the visible spectrum display process what arrived.
        Returns the new word. */
    static int tick (int flags, int currentTabIndex, const Displays&);
};
} // namespace drow
