#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace MiniPlugin
{
struct Parameters;
}

namespace vorla
{
class Graph;
} // namespace vorla

/** Whoever watches the processor: the plug-in window. The engine knows it only through this, so it
    runs and is tested with no display. Each operation says which thread calls it. */
class ProcessorWatcher
{
public:
    virtual ~ProcessorWatcher() = default;

    /** Message thread, right after the window is made: the mini plugin's control table, or null
        when no mini-plugin object exists. */
    virtual void setParameters (MiniPlugin::Parameters*) = 0;

    /** Render thread. The display word: bit 0 turns the display feed on; bit (i + 1) is set while
        window tab i is current (1 scope, 2 spectrum, 3 sonogram). */
    virtual int getDisplayFlags() const = 0;

    /** Render thread, only while bit 0 of the display word is set. Exactly one display takes the
        block: the first of scope, spectrum, sonogram that exists and has its bit. Channel 0 of
        `input` holds the block's mono mix (the scope takes every channel); `debugAudio` is the
        processor's copy of the mini plugin's debug signal, null when it offers none (the scope
        takes all `debugCount` samples, the others at most the block's length). */
    virtual void showSamples (const juce::AudioBuffer<float>& input, const float* debugAudio, int debugCount,
                              double sampleRate) = 0;

    /** Render thread, or the message thread right after a load. The processor's copy of the mini
        plugin's graph, which holds plot data; the studio's plot copies it when its updated flag
        is set. What the processor hands over here and below is its own: the mini plugin may be
        unloaded meanwhile. */
    virtual void showGraph (vorla::Graph&) = 0;

    /** Render thread, or the message thread right after a load. Text that the mini plugin wrote
        to its console, zero-terminated; the studio's console takes it. */
    virtual void showConsoleText (const char* text) = 0;

    /** Message thread. The example audio started or stopped. */
    virtual void setPlaybackState (bool playing) = 0;

    /** Message thread, before the window goes: the studio stops its debugger and the window
        unloads the mini plugin. */
    virtual void aboutToClose() = 0;
};
