#pragma once

#include "engine/player/ExamplePlayer.h"
#include "engine/recorder/Recorder.h"

#include <atomic>

/** What the transport row works on: the processor's example player, its recorder and its bypass
    flag, and the studio's status bar and impulse plot. The window implements it on top of its
    processor and studio. Message thread only. */
class TransportTarget
{
public:
    virtual ~TransportTarget() = default;

    virtual bool isSynth() const = 0;
    virtual ExamplePlayer& getPlayer() = 0;
    virtual Recorder& getRecorder() = 0;

    /** The effect build's bypass switch; while set the mini plugin's process is not called. */
    virtual std::atomic<bool>& getBypass() = 0;

    /** The host's current sample rate, 0 before it prepared the processor. */
    virtual double getSampleRate() const = 0;

    /** A status-bar message shown for the given time; 0 keeps it until the next one. */
    virtual void showStatus (const juce::String& text, int milliseconds) = 0;

    /** Shows a finished impulse-response recording on the studio's "Impulse" tab. */
    virtual void plotImpulseResponse (const juce::File& recording) = 0;

    /** Gives the keyboard focus back to the on-screen keyboard where that is right. */
    virtual void checkFocus() = 0;
};
