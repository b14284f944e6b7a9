// The parts of the library that exist once per program image, and the code that needs the
// standard library. A mini plugin gets them through include.cpp, compiled once, so that the
// headers it includes at every build stay light; the host gets them through this folder's
// library. None of these may be defined inline in a header: one compiler would then make them
// process-wide and pin the image in memory.

#include "Amplitude.h"
#include "Console.h"
#include "Debug.h"
#include "Decibels.h"
#include "Effect.h"
#include "Graph.h"
#include "GraphPtr.h"
#include "MiniPluginLayout.h"
#include "Pitch.h"
#include "Synth.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vorla
{
Lock Console::_lock;
Debug::Buffer Debug::buffer;
unsigned Debug::count = 0;
bool Debug::handedOver = false;
Debug debug;
GraphPtr graph;
SampleRate sampleRate;
float Pitch::Frequency = 0.0f;
float dB::Amplitude = 0.0f;
float Amplitude::dB = 0.0f;

void Debug::print (const char* format, ...) noexcept
{
    char line[1024];
    va_list arguments;
    va_start (arguments, format);
    const int length = std::vsnprintf (line, sizeof (line), format, arguments);
    va_end (arguments);
    if (length > 0)
        console.write (line, length < int (sizeof (line)) ? length : int (sizeof (line)) - 1);
}

const char* Pitch::text() const noexcept
{
    static const char* const names[] = {
        "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"
    };
    static char name[32];
    const int k = int (value);
    const int note = ((k % 12) + 12) % 12;
    std::snprintf (name, sizeof (name), "%s%d", names[note], k / 12);
    return name;
}
} // namespace vorla

namespace MiniPlugin
{
static_assert (sizeof (Effect) == notesOffset, "an effect object ends where a synth's notes begin");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert (__builtin_offsetof(Effect, state) == stateOffset, "object layout");
static_assert (__builtin_offsetof(Synth, voices) == notesOffset, "object layout");
#pragma GCC diagnostic pop

Effect* Effect::building = nullptr;
Control Effect::spare;

namespace
{
    // Where the object keeps its rate: bytes of its records that the host never touches.
    constexpr unsigned long rateByte = 0;
    static_assert (sizeof (EffectState::unused) >= rateByte + sizeof (float), "room for the rate");

    void copyText (char* target, const char* source, int size) noexcept
    {
        int i = 0;
        for (; source != nullptr && source[i] != 0 && i < size - 1; ++i)
            target[i] = source[i];
        for (; i < size; ++i)
            target[i] = 0;
    }
} // namespace

Effect::Effect() noexcept
    : state{}
{
    const float rate = vorla::sampleRate.value;
    std::memcpy (state.unused + rateByte, &rate, sizeof (rate));
    building = this;
}

void Effect::process (const float** inputs, float** outputs, int samples)
{
    for (int c = 0; c < 2; ++c)
        if (outputs[c] != inputs[c])
            std::memcpy (outputs[c], inputs[c], sizeof (float) * size_t (samples > 0 ? samples : 0));
}

void Effect::getDebugData (const float** audio, int* count, void** graph, void** console)
{
    int samples = 0;
    const float* data = vorla::Debug::takeSamples (samples);
    if (audio != nullptr && samples > 0)
        *audio = data;
    if (count != nullptr)
        *count = samples;
    if (graph != nullptr)
        *graph = vorla::graph.address();
    if (console != nullptr)
        *console = &vorla::debug.console;
}

void Effect::setSampleRate (float rate) noexcept
{
    if (!(rate > 0.0f))
        return;
    std::memcpy (state.unused + rateByte, &rate, sizeof (rate));
    vorla::sampleRate = rate;
}

float Effect::getSampleRate() const noexcept
{
    float rate;
    std::memcpy (&rate, state.unused + rateByte, sizeof (rate));
    return rate;
}

void Effect::prepare (float rate) noexcept
{
    if (rate > 0.0f)
        vorla::sampleRate = rate;
}

void Effect::control (int index, float value)
{
    // The host passes on what it was given; a value outside the control's range must not reach
    // the table, which the window and the presets read back.
    const int count = state.parameters.count;
    if (index >= 0 && index < count && index < maxControls)
    {
        Control& c = state.parameters.controls[index];
        value = value < c.min ? c.min : (value > c.max ? c.max : value);
        c.value = value;
    }
    onControl (index, value);
}

Effect::ControlHandle::ControlHandle (ControlType type, const char* name, float min, float max, float initial,
                                      Bounds bounds) noexcept
{
    Parameters* table = building != nullptr ? &building->state.parameters : nullptr;
    if (table != nullptr && table->count >= 0 && table->count < maxControls)
    {
        number = table->count++;
        record = &table->controls[number];
    }
    else
    {
        // Past the table's end (or outside any effect) a control still works, but the host never sees it.
        record = &spare;
    }

    *record = Control{};
    copyText (record->name, name, nameLength);
    record->type = type;
    record->min = min;
    record->max = max;
    record->initial = initial;
    record->value = initial;
    record->x = bounds.x;
    record->y = bounds.y;
    record->width = bounds.width;
    record->height = bounds.height;
}

Effect::Menu::Menu (const char* name, std::initializer_list<const char*> options, int initial, Bounds bounds) noexcept
    : ControlHandle (MiniPlugin::Menu, name, 0.0f, 0.0f, float (initial), bounds)
{
    int n = 0;
    for (const char* option : options)
        if (n < maxOptions)
            copyText (record->options[n++], option, optionLength);
    record->optionCount = n;
    record->max = float (n > 0 ? n - 1 : 0);
}

Effect::Presets::Presets (std::initializer_list<Entry> entries) noexcept
{
    if (building == nullptr)
        return;

    auto& state = building->state;
    for (const Entry& entry : entries)
    {
        if (state.presetCount >= maxPresets)
            break;
        Preset& preset = state.presets[state.presetCount++];
        preset = Preset{};
        copyText (preset.name, entry.name, nameLength);
        for (float v : entry.values)
            if (preset.count < maxControls)
                preset.values[preset.count++] = v;
    }
}
} // namespace MiniPlugin
