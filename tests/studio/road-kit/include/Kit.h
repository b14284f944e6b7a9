/*
 * Holds an effect's controls and sample rate in one object and wraps it in C functions that a host
 * can look up by name. A subclass adds its controls in its constructor and computes sound in tick,
 * reading the current settings through control. EXPORT_EFFECT generates the functions: creation
 * constructs the object and then sets the rate, and processing passes every sample of two channels
 * through tick.
 */
#pragma once

// A small mini-plugin kit for the road test: an effect base with the object layout the host reads
// in place and the functions it calls by name.

#include "Console.h"
#include "MiniPluginLayout.h"

#include <cstring>

namespace MiniPlugin
{
class Effect
{
public:
    virtual ~Effect() {}
    // Virtual functions take their table slots in the order of declaration, so these empty ones
    // hold setSampleRate and tick in place; adding, removing or reordering any shifts them.
    virtual void reserved2() {}
    virtual void reserved3() {}
    virtual void reserved4() {}
    virtual void reserved5() {}
    virtual void setSampleRate (float rate) { sampleRate = rate; }
    virtual float tick (float in) = 0;

    // Comes first among the fields, since a field put before it would move its offset. The braces
    // zero the count, so the first control gets index 0.
    EffectState state{};
    // A subclass constructor still sees this default, because effectCreate sets the host's rate
    // only afterwards.
    float sampleRate = 44100.0f;
    vorla::Console console;

    // The order of calls gives the index: the first control is 0 and raises count to 1, the next
    // is 1.
    void addControl (const char* name, float min, float max, float initial)
    {
        auto& c = state.parameters.controls[state.parameters.count++];
        std::strncpy (c.name, name, nameLength - 1);
        c.type = Dial;
        c.min = min;
        c.max = max;
        c.initial = initial;
        // Makes control return the initial setting until something writes a new value.
        c.value = initial;
        c.x = c.y = c.width = c.height = -1;
    }

    // Reads the shared state on each call, so a changed value counts from the next tick; i must be
    // below count.
    float control (int i) const { return state.parameters.controls[i].value; }
};
} // namespace MiniPlugin

// Use it once per library, as the function names are fixed. The pointer leaves as void* and comes
// back as Effect*, so Effect must sit at the start of Class.
#define EXPORT_EFFECT(Class)                                                                                           \
    extern "C" int getVersion() { return 1; }                                                                          \
    extern "C" void* effectCreate (float rate)                                                                         \
    {                                                                                                                  \
        auto* e = new Class();                                                                                         \
        e->setSampleRate (rate);                                                                                       \
        return e;                                                                                                      \
    }                                                                                                                  \
    extern "C" void effectDestroy (MiniPlugin::Effect* e) { delete e; }                                                \
    extern "C" int effectProcess (MiniPlugin::Effect* e, const float** in, float** out, int samples)                   \
    {                                                                                                                  \
        for (int c = 0; c < 2; ++c)                                                                                    \
            for (int i = 0; i < samples; ++i)                                                                          \
                out[c][i] = e->tick (in[c][i]);                                                                        \
        return 0;                                                                                                      \
    }                                                                                                                  \
    extern "C" int effectOnControl (MiniPlugin::Effect*, int, float) { return 0; }                                     \
    extern "C" int effectOnPreset (MiniPlugin::Effect*, int) { return 0; }                                             \
    extern "C" int getDebugData (MiniPlugin::Effect* e, const float**, int* count, void**, void** console)             \
    {                                                                                                                  \
        if (count != nullptr)                                                                                          \
            *count = 0;                                                                                                \
        if (console != nullptr)                                                                                        \
            *console = &e->console;                                                                                    \
        return 0;                                                                                                      \
    }
