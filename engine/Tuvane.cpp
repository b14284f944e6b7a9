#include "engine/Tuvane.h"

Tuvane::Tuvane() { loadMiniPlugin ("MyEffect", true); }

Tuvane::~Tuvane() = default;

bool Tuvane::loadMiniPlugin (const char* name, bool silent)
{
    if (!openLibrary (name, silent, WarningBox::Wait::untilClosed))
        return false;
    object = library.createEffect ((float) sampleRate);
    return true;
}

bool Tuvane::process (const float** inputs, float** outputs, int samples)
{
    return processThroughLibrary (inputs, outputs, samples);
}

void Tuvane::setSampleRate (float rate)
{
    Plugin::setSampleRate (rate);
    sampleRate = rate;
}

IPlugin* createEffect() { return new Tuvane(); }
