/*
 * Runs an effect mini plugin. Each block, control change and preset goes to the linked debug side
 * when that takes it, otherwise down the ordinary path. One stored sample rate serves both.
 */
#include "engine/Tuvane.h"

Tuvane::Tuvane()
    : Debug::Instance (nullptr)
{
    loadMiniPlugin ("MyEffect", true);
}

Tuvane::~Tuvane() = default;

bool Tuvane::loadMiniPlugin (const char* name, bool silent)
{
    if (!openLibrary (name, silent, WarningBox::Wait::untilClosed))
        return false;
    // Reached only once the library is open; the object starts at the stored rate.
    object = library.createEffect ((float) sampleRate);
    return true;
}

bool Tuvane::process (const float** inputs, float** outputs, int samples)
{
    // Lives until return, so it spans both the check and the round trip.
    Debug::ScopedLink link (*this);
    if (isLinked())
        return roundTrip (Side::effect, inputs, outputs, samples, sampleRate, *this);
    return processThroughLibrary (inputs, outputs, samples);
}

void Tuvane::onControl (int index, float value)
{
    if (!divertControl (Debug::State::CallKind::effectControl, index, value))
        Plugin::onControl (index, value);
}

void Tuvane::onPreset (int index)
{
    if (!divertPreset (Debug::State::CallKind::effectPreset, index))
        Plugin::onPreset (index);
}

int Tuvane::getDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const
{
    // The linked lookup runs first, and its result feeds the outer call.
    return getDebugDataBeyond (getLinkedDebugData (audio, graph, console), audio, graph, console);
}

void Tuvane::setSampleRate (float rate)
{
    Plugin::setSampleRate (rate);
    sampleRate = rate;
}

IPlugin* createEffect() { return new Tuvane(); }
