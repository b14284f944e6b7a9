/*
 * Plays a synth mini plugin through a set of voices and its block function, run from the loaded
 * library or, while linked, by a round trip to the debug side. For each piece of a block,
 * renderBlock first renders the voices and then calls process. The voices hold notes taken from
 * the mini plugin's object, so they are detached before that object goes.
 */
#include "engine/Orvane.h"

#include <algorithm>

Orvane::Orvane()
    : Debug::Instance (nullptr)
{
    for (int j = 0; j < MiniPlugin::maxVoices; ++j)
    {
        voices[(size_t) j] = new OrvaneVoice (j, library);
        voices[(size_t) j]->queueThrough (*this);
    }
    // The host is still setting the plug-in up: a box here must not wait for the user.
    load ("MySynth", false, WarningBox::Wait::never);
}

Orvane::~Orvane()
{
    for (auto* voice : voices)
        voice->setNote (nullptr);
    unloadMiniPlugin();
}

void Orvane::allNotesOff (int midiChannel, bool allowTailOff)
{
    // The base class gets both arguments; the loop then stops every voice, whatever the channel or
    // tail-off.
    Synthesiser::allNotesOff (midiChannel, allowTailOff);
    for (int j = MiniPlugin::maxVoices - 1; j >= 0; --j)
        voices[(size_t) j]->noteStopped (false);
}

bool Orvane::loadMiniPlugin (const char* name, bool silent)
{
    return load (name, silent, WarningBox::Wait::untilClosed);
}

bool Orvane::load (const char* name, bool silent, WarningBox::Wait wait)
{
    for (auto* voice : voices)
        voice->setNote (nullptr);

    // On failure the voices stay without notes, as they were detached above.
    if (!openLibrary (name, silent, wait))
        return false;

    object = library.createSynth ((float) getSampleRate());
    if (object != nullptr)
        for (int j = 0; j < MiniPlugin::maxVoices; ++j)
            voices[(size_t) j]->setNote (MiniPluginObject::note (object, j));
    // True means the library opened; object may still be null, for instance when synthCreate is
    // absent.
    return true;
}

bool Orvane::process (const float** inputs, float** outputs, int samples)
{
    // Lives until the return, so it spans both the test and the round trip.
    Debug::ScopedLink link (*this);
    if (isLinked())
        return roundTrip (Side::synth, inputs, outputs, samples, getSampleRate(), *this);
    return processThroughLibrary (inputs, outputs, samples);
}

bool Orvane::renderBlock (juce::AudioBuffer<float>& input, const juce::MidiBuffer& midi, const float* const* inputs,
                          float* const* outputs, int samples)
{
    // Unlinked, the block is one piece. If maxFrames were 1024, 2500 linked samples would run as
    // 1024, 1024 and 452. Zero samples still make one pass.
    const int step = isLinked() ? Debug::State::maxFrames : std::max (samples, 1);
    bool processed = true;
    int offset = 0;
    do
    {
        const int n = std::min (step, samples - offset);
        for (auto* voice : voices)
            voice->setPieceStart (offset);
        if (n == samples)
        {
            renderNextBlock (input, midi, offset, n);
        }
        else
        {
            // The synthesiser handles every event from the start of the range on, also those past
            // its end, so each piece gets only its own events. The copy keeps its room between
            // blocks; only a linked block this long ever needs it.
            pieceMidi.clear();
            // The zero offset keeps event times counted from the block's start, as renderNextBlock
            // expects with this offset.
            pieceMidi.addEvents (midi, offset, n, 0);
            renderNextBlock (input, pieceMidi, offset, n);
        }

        const float* pieceInputs[3] = { inputs[0] + offset, inputs[1] + offset, inputs[2] + offset };
        float* pieceOutputs[3] = { outputs[0] + offset, outputs[1] + offset, outputs[2] + offset };
        // process stands left of &&, so later pieces still run after one has failed.
        processed = process (pieceInputs, pieceOutputs, n) && processed;
        offset += n;
    } while (offset < samples);
    return processed;
}

void Orvane::onControl (int index, float value)
{
    if (!divertControl (Debug::State::CallKind::synthControl, index, value))
        Plugin::onControl (index, value);
}

void Orvane::onPreset (int index)
{
    if (!divertPreset (Debug::State::CallKind::synthPreset, index))
        Plugin::onPreset (index);
}

int Orvane::getDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const
{
    return getDebugDataBeyond (getLinkedDebugData (audio, graph, console), audio, graph, console);
}

void Orvane::setDebug (Debug::SharedMemory<Debug::State>* memory)
{
    Debug::Instance::setDebug (memory);
    for (auto* voice : voices)
        voice->setDebug (memory);
}

void Orvane::noteEnded (int voice)
{
    if (voice >= 0 && voice < MiniPlugin::maxVoices)
        voices[(size_t) voice]->noteStopped (true);
}

void Orvane::setSampleRate (float rate)
{
    Plugin::setSampleRate (rate);
    // When the rate changes, JUCE first calls allNotesOff, which runs the override above.
    setCurrentPlaybackSampleRate (rate);
}

// The caller owns the result and can delete it through IPlugin's virtual destructor.
IPlugin* createSynth() { return new Orvane(); }
