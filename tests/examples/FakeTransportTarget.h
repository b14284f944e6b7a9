#pragma once

#include "window/transport/Transport.h"

/** The processor and studio as the transport row sees them, with the real player and recorder and
    the example material of the bundles that the build made. */
struct FakeTarget : TransportTarget, ExamplePlayer::Host
{
    explicit FakeTarget (bool isSynthBuild)
        : synth (isSynthBuild)
    {
        player.prepareToPlay (512, 48000.0);
    }

    bool isSynth() const override { return synth; }
    ExamplePlayer& getPlayer() override { return player; }
    Recorder& getRecorder() override { return recorder; }
    std::atomic<bool>& getBypass() override { return bypass; }
    double getSampleRate() const override { return rate; }
    void showStatus (const juce::String& text, int) override { status = text; }
    void plotImpulseResponse (const juce::File& file) override { plotted = file; }
    void checkFocus() override {}
    void chooseSaveDestination (std::function<void (const juce::File&)> a) override { answer = std::move (a); }
    void showWarning (const juce::String& title, const juce::String& text) override { warning = title + "|" + text; }
    void reveal (const juce::File& file) override { revealed = file; }

    double getHostSampleRate() const override { return rate; }
    void setControl (int, float) override {}
    juce::File getResourcesFolder (const char* bundle) const override
    {
        if (resources != juce::File())
            return resources;
        return juce::File (juce::String (bundle) == ExamplePlayer::synthBundle ? VEMO_SYNTH_RESOURCES
                                                                               : VEMO_EFFECT_RESOURCES);
    }

    const bool synth;
    double rate = 48000.0;
    ExamplePlayer player{ *this, synth };
    Recorder recorder;
    std::atomic<bool> bypass{ false };
    juce::String status;
    juce::File plotted;
    std::function<void (const juce::File&)> answer; // the save dialog, open while set
    juce::String warning;
    juce::File revealed;
    juce::File resources; // the bundles' own when empty
};

/** A transport row on its target. */
struct TransportRow
{
    explicit TransportRow (bool synth)
        : target (synth)
    {
    }
    ~TransportRow() { target.recorder.stopRecording(); }

    FakeTarget target;
    Transport transport{ target };
};
