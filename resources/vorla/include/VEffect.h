#pragma once

// The functions the host calls in an effect mini plugin, for the class that the build names
// with -DPLUGIN_NAME. Include this header in exactly one source of the project, after the
// class; a Vorla project gets it through VEffect.cpp.

#include "vorla/MiniPlugin.h"

#ifdef PLUGIN_NAME

namespace vorla
{
namespace Export
{
    template <typename Object>
    MiniPlugin::Effect* createEffect (float rate)
    {
        static_assert (__is_base_of(MiniPlugin::Effect, Object), "an effect mini plugin derives from Effect");
        MiniPlugin::Effect::prepare (rate);
        auto* effect = new Object;
        effect->setSampleRate (rate);
        return effect;
    }

    constexpr int version() noexcept
    {
    #ifdef _DEBUG
        return Version{ 1, 0, 0, 1 }.word();
    #else
        return Version{ 1, 0, 0, 0 }.word();
    #endif
    }
} // namespace Export
} // namespace vorla

extern "C"
{
    int getVersion() { return vorla::Export::version(); }

    MiniPlugin::Effect* effectCreate (float sampleRate)
    {
        return vorla::Export::createEffect<PLUGIN_NAME> (sampleRate);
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

    int getDebugData (MiniPlugin::Effect* effect, const float** audio, int* count, void** graph, void** console)
    {
        effect->getDebugData (audio, count, graph, console);
        return 0;
    }
}

#endif
