#pragma once

#include "vorla/MiniPlugin.h"

// An electric piano: a sine whose phase another sine bends, more at the start of each note.
// The notes are MySynthNote; the synth holds the controls they read.
class MySynth : public DSP::Synth
{
public:
    Dial brightness{ "Brightness", 0.0f, 4.0f, 1.5f };
    Dial attack{ "Attack", 0.001f, 1.0f, 0.005f };
    Dial release{ "Release", 0.01f, 3.0f, 0.4f };
    Dial volume{ "Volume", 0.0f, 1.0f, 0.5f };

    Presets presets{
        { "Soft Keys", { 0.8, 0.005, 0.6, 0.5 } },
        { "Bell", { 3.5, 0.001, 2.0, 0.4 } },
    };

    MySynth();
};
