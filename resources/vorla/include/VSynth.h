#pragma once

// The functions the host calls in a synth mini plugin and its notes, for the class that the
// build names with -DPLUGIN_NAME. Include this header in exactly one source of the project,
// after the class; a Vorla project gets it through VSynth.cpp.

#include "vorla/GenericSynth.h"
#include "vorla/MiniPlugin.h"

#ifdef PLUGIN_NAME

    #include "vorla/Exports.h"

extern "C"
{
    MiniPlugin::Synth* synthCreate (float sampleRate)
    {
        return vorla::Export::create<MiniPlugin::Synth, PLUGIN_NAME> (sampleRate);
    }

    void synthDestroy (MiniPlugin::Synth* synth) { delete synth; }

    int synthProcess (MiniPlugin::Synth* synth, const float** inputs, float** outputs, int samples)
    {
        synth->process (inputs, outputs, samples);
        return 0;
    }

    int synthOnControl (MiniPlugin::Synth* synth, int index, float value)
    {
        synth->control (index, value);
        return 0;
    }

    int synthOnPreset (MiniPlugin::Synth* synth, int index)
    {
        synth->onPreset (index);
        return 0;
    }

    int noteOnStart (MiniPlugin::Note* note, int pitch, float velocity)
    {
        note->onStart (pitch, velocity);
        return 0;
    }

    int noteOnStop (MiniPlugin::Note* note, float velocity, bool* stillActive)
    {
        *stillActive = note->onStop (velocity);
        return 0;
    }

    int noteOnPitchWheel (MiniPlugin::Note* note, int value)
    {
        note->onPitchWheel (value);
        return 0;
    }

    int noteOnControlChange (MiniPlugin::Note* note, int controller, int value)
    {
        note->onControlChange (controller, value);
        return 0;
    }

    int noteProcess (MiniPlugin::Note* note, float** channels, int samples, bool* active)
    {
        *active = note->process (channels, samples);
        return 0;
    }
}

#endif
