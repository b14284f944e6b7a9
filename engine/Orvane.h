#pragma once

#include "engine/OrvaneVoice.h"
#include "engine/Plugin.h"
#include "engine/Synth.h"
#include "engine/debug/DebugInstance.h"

#include <array>

/** The synth deliverable's plug-in object: the synthesiser that renders the notes, and the host of
    a synth mini plugin whose 32 note objects its 32 voices drive. */
class Orvane : public Synth, public Plugin<MiniPlugin::Synth>, public Debug::Instance
{
public:
    Orvane();
    ~Orvane() override;

    /** Stops every voice at once, whatever the channel. */
    void allNotesOff (int midiChannel, bool allowTailOff) override;

    bool loadMiniPlugin (const char* name, bool silent) override;
    bool process (const float** inputs, float** outputs, int samples) override;

    /** Render thread. The voices render `midi` into `input`, then the mini plugin processes the
        block from the three `inputs` into the three `outputs`. The debug host's records hold at
        most Debug::State::maxFrames frames, so while linked a longer block goes over in pieces,
        each with its own notes and round trip. False when any piece's process failed. */
    bool renderBlock (juce::AudioBuffer<float>& input, const juce::MidiBuffer& midi, const float* const* inputs,
                      float* const* outputs, int samples);
    void setSampleRate (float rate) override;
    void onControl (int index, float value) override;
    void onPreset (int index) override;
    int getDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const override;

    /** Links the 32 voices too. */
    void setDebug (Debug::SharedMemory<Debug::State>* memory) override;

    /** Voice j; the processor hands the voices to the synthesiser, which then owns them. */
    OrvaneVoice* getVoice (int j) const noexcept { return voices[(size_t) j]; }

protected:
    void noteEnded (int voice) override;

private:
    bool load (const char* name, bool silent, WarningBox::Wait);

    std::array<OrvaneVoice*, MiniPlugin::maxVoices> voices;
    juce::MidiBuffer pieceMidi;
};

/** A new synth host; the caller owns it. */
IPlugin* createSynth();
