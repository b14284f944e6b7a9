#include "engine/Orvane.h"

Orvane::Orvane()
    : Debug::Instance (nullptr)
{
    for (int j = 0; j < MiniPlugin::maxVoices; ++j)
        voices[(size_t) j] = new OrvaneVoice (j, library);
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

    if (!openLibrary (name, silent, wait))
        return false;

    object = library.createSynth ((float) getSampleRate());
    if (object != nullptr)
        for (int j = 0; j < MiniPlugin::maxVoices; ++j)
            voices[(size_t) j]->setNote (MiniPluginObject::note (object, j));
    return true;
}

bool Orvane::process (const float** inputs, float** outputs, int samples)
{
    Debug::ScopedLink link (*this);
    if (isLinked())
        return roundTrip (Side::synth, inputs, outputs, samples, getSampleRate(), *this);
    return processThroughLibrary (inputs, outputs, samples);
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
    const int linked = getLinkedDebugData (audio, graph, console);
    const int own = Plugin::getDebugData (audio, graph, console);
    return linked != 0 ? linked : own;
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
    setCurrentPlaybackSampleRate (rate);
}

IPlugin* createSynth() { return new Orvane(); }
