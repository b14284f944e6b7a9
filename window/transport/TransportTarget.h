#pragma once

#include "engine/player/ExamplePlayer.h"
#include "engine/recorder/Recorder.h"

#include <atomic>
#include <functional>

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

    /** Asks the user where to save a recording (the native save dialog titled "Save Recording...",
        "*.wav", warning before overwriting; SaveRecordingDialog is that dialog). The answer, an empty
        file when cancelled, comes later, and never after the window and its transport row are gone. */
    virtual void chooseSaveDestination (std::function<void (const juce::File&)> answer) = 0;

    /** A warning box with the default button. */
    virtual void showWarning (const juce::String& title, const juce::String& text) = 0;

    /** Shows a file in the system's file browser. */
    virtual void reveal (const juce::File&) = 0;

    /** Gives the keyboard focus back to the on-screen keyboard where that is right. */
    virtual void checkFocus() = 0;
};
