#pragma once

/** The part of a mini plugin's object that the host reads and writes in place.

    The mini plugin is built by the user's compiler and the host by ours, so these records are a
    binary interface between two programs: every offset below is pinned and must never move.
    Plain structs only, no virtuals, so that both sides agree on them by construction. */

namespace MiniPlugin
{
/** What the window builds for a control record. */
enum ControlType : int
{
    Dial = 1,
    Button = 2,
    Toggle = 3,
    Slider = 4,
    Menu = 5,
    Meter = 6,
    Wheel = 7
};

constexpr int maxControls = 128;
constexpr int maxPresets = 128;
constexpr int maxOptions = 128;
constexpr int maxVoices = 32;
constexpr int nameLength = 36;
constexpr int optionLength = 33;

/** Position and size in the window's control area; all -1 asks for automatic placement. */
struct Bounds
{
    int x, y, width, height;
};

struct Control
{
    char name[nameLength];
    int type;
    float min;
    float max;
    float initial;
    int x, y, width, height;
    char options[maxOptions][optionLength];
    int optionCount;
    float value;
    int padding;
};

struct Parameters
{
    Control controls[maxControls];
    int count;
    char reserved[512];
};

struct Preset
{
    char name[nameLength];
    float values[maxControls];
    int count;
};

/** Everything of an effect object that follows its virtual-function table pointer. */
struct EffectState
{
    Parameters parameters;
    Preset presets[maxPresets];
    int presetCount;
    char unused[32];
};

/** What a synth object adds right after its EffectState: one note object per voice. */
struct SynthState
{
    void* notes[maxVoices];
};

/** Where the host finds the records inside the object, in bytes from the object's start. */
constexpr unsigned long stateOffset = 8;
constexpr unsigned long notesOffset = 622128;

/** The object's sample-rate setter, void (float), is this entry of its virtual-function table. */
constexpr int sampleRateSlot = 6;

static_assert (sizeof (Control) == 4304, "control record");
static_assert (__builtin_offsetof(Control, type) == 36, "control record");
static_assert (__builtin_offsetof(Control, x) == 52, "control record");
static_assert (__builtin_offsetof(Control, options) == 68, "control record");
static_assert (__builtin_offsetof(Control, optionCount) == 4292, "control record");
static_assert (__builtin_offsetof(Control, value) == 4296, "control record");
static_assert (sizeof (Parameters) == 551428, "control table");
static_assert (__builtin_offsetof(Parameters, count) == 550912, "control table");
static_assert (sizeof (Preset) == 552, "preset record");
static_assert (__builtin_offsetof(Preset, count) == 548, "preset record");
static_assert (stateOffset + __builtin_offsetof(EffectState, presets) == 551436, "object layout");
static_assert (stateOffset + __builtin_offsetof(EffectState, presetCount) == 622092, "object layout");
static_assert (stateOffset + sizeof (EffectState) == notesOffset, "object layout");
static_assert (sizeof (SynthState) == 256, "object layout");
} // namespace MiniPlugin
