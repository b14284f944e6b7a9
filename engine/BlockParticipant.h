#pragma once

#include "engine/AudioDebugBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A part of the processor that takes its turn in every block beside the mini plugin: the example
    material and the recorder. The processor calls the stages in the order of the block, all on the
    render thread with the recorder lock held; a part never waits for a lock of its own, it only
    tries it. Every stage does nothing unless the part says otherwise. */
class BlockParticipant
{
public:
    virtual ~BlockParticipant() = default;

    /** Message thread (or the host's), from the processor's prepareToPlay and releaseResources. */
    virtual void prepare (double /*sampleRate*/, int /*blockSize*/) {}
    virtual void release() {}

    /** Synth build, with the plug-in lock held, before the voices render: the example piece adds
        its notes and control changes to `midi`. */
    virtual void beforeNotes (juce::AudioBuffer<float>& /*buffer*/, juce::MidiBuffer& /*midi*/) {}

    /** Synth build, right after the synth host's process, before the plug-in lock is released. */
    virtual void afterNotes() {}

    /** Effect build, with the plug-in lock held, before the mini plugin runs. `buffer` holds
        silence (or the host's input while a measurement is under way); `input` is what the mini
        plugin gets: the example audio or the measurement impulse join it here. */
    virtual void intoEffectInput (juce::AudioBuffer<float>& /*buffer*/, juce::AudioDebugBuffer& /*input*/) {}

    /** Both builds, with the plug-in lock held, once the mini plugin has written `buffer`: the
        recording takes the output. */
    virtual void afterProcess (juce::AudioBuffer<float>& /*buffer*/, const juce::AudioDebugBuffer& /*input*/,
                               double /*sampleRate*/)
    {
    }

    /** Synth build, at the end of the block: the example audio on top of the output, unheard by the
        mini plugin, the recording and the displays. */
    virtual void ontoSynthOutput (juce::AudioBuffer<float>& /*buffer*/) {}
};
