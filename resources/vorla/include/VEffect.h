#pragma once

// The functions the host calls in an effect mini plugin, for the class that the build names
// with -DPLUGIN_NAME. Include this header in exactly one source of the project, after the
// class; a Vorla project gets it through VEffect.cpp.

#include "vorla/MiniPlugin.h"

#ifdef PLUGIN_NAME

    #include "vorla/Exports.h"

extern "C"
{
    MiniPlugin::Effect* effectCreate (float sampleRate)
    {
        return vorla::Export::create<MiniPlugin::Effect, PLUGIN_NAME> (sampleRate);
    }

    void effectDestroy (MiniPlugin::Effect* effect) { delete effect; }

    int effectProcess (MiniPlugin::Effect* effect, const float** inputs, float** outputs, int samples)
    {
        effect->process (inputs, outputs, samples);
        return 0;
    }

    int effectOnControl (MiniPlugin::Effect* effect, int index, float value)
    {
        effect->control (index, value);
        return 0;
    }

    int effectOnPreset (MiniPlugin::Effect* effect, int index)
    {
        effect->onPreset (index);
        return 0;
    }
}

#endif
