#pragma once

#include "MiniPluginLayout.h"
#include "SampleRate.h"
#include <initializer_list>

namespace MiniPlugin
{
/** Bounds that let the window place a control on its grid. */
[[maybe_unused]] static const Bounds AUTO_SIZE = { -1, -1, -1, -1 };

/** The object of an effect mini plugin, as the host sees it through the exported functions.

    The host reads and writes `state` in place at byte 8 and calls setSampleRate() through the
    seventh entry of the virtual table, so neither the members nor the order of the virtual
    functions below may change. Everything a derived class adds lies after them.

    Declare controls and presets as members; each registers itself, in declaration order:

        Dial gain { "Gain", 0, 2, 1 };
        Menu shape { "Shape", { "Soft", "Hard" } };
        Presets presets { { "Loud", { 2, 1 } } };
*/
class Effect
{
public:
    EffectState state;

    Effect() noexcept;
    virtual ~Effect() = default;

    /** Render thread. The default passes the first two channels through. */
    virtual void process (const float** inputs, float** outputs, int samples);

    /** Message thread, after the control's value has been stored (read it from the control). */
    virtual void onControl (int /*index*/, float /*value*/) {}

    /** Message thread, after the host has applied the preset's values. */
    virtual void onPreset (int /*index*/) {}

    /** Render thread, after every block: where the studio finds the debug signal, the plot
        and the console text. Each pointer may be null, and then is not asked for. */
    virtual void getDebugData (const float** audio, int* count, void** graph, void** console);

    /** Render thread, before every block; rates that are not above 0 are ignored. */
    virtual void setSampleRate (float rate) noexcept;

    float getSampleRate() const noexcept;

    /** What the host's control call does: stores the value (a momentary button reaches the
        mini plugin only this way), then tells onControl(). */
    void control (int index, float value);

    /** Makes the rate current before an object is constructed, so constructors can use it. */
    static void prepare (float rate) noexcept;

    class ControlHandle;
    class Dial;
    class Button;
    class Toggle;
    class Slider;
    class Menu;
    class Meter;
    class Wheel;
    class Presets;

    /** The effect under construction: where controls, presets and notes register. */
    static Effect* building;

private:
    friend class ControlHandle;
    friend class Presets;
    static Control spare;
};

/** What every control declared in a mini plugin has: its record in the control table. */
class Effect::ControlHandle
{
public:
    ControlHandle (const ControlHandle&) = delete;
    ControlHandle& operator= (const ControlHandle&) = delete;

    /** The control's position in the table, as onControl() gives it. */
    int index() const noexcept { return number; }

    /** Any thread: the current value (the host writes it in place). */
    float value() const noexcept
    {
        float v;
        __atomic_load (&record->value, &v, __ATOMIC_RELAXED);
        return v;
    }

protected:
    ControlHandle (ControlType type, const char* name, float min, float max, float initial, Bounds bounds) noexcept;

    Control* record;
    int number = -1;
};

/** A rotary knob. */
class Effect::Dial : public ControlHandle
{
public:
    Dial (const char* name, float min = 0.0f, float max = 1.0f, float initial = 0.0f,
          Bounds bounds = AUTO_SIZE) noexcept
        : ControlHandle (MiniPlugin::Dial, name, min, max, initial, bounds)
    {
    }
    operator float() const noexcept { return value(); }
};

/** A fader: horizontal when its bounds are wider than high. */
class Effect::Slider : public ControlHandle
{
public:
    Slider (const char* name, float min = 0.0f, float max = 1.0f, float initial = 0.0f,
            Bounds bounds = AUTO_SIZE) noexcept
        : ControlHandle (MiniPlugin::Slider, name, min, max, initial, bounds)
    {
    }
    operator float() const noexcept { return value(); }
};

/** A button that is on only while held; onControl() hears the press (1) and the release (0). */
class Effect::Button : public ControlHandle
{
public:
    Button (const char* name, Bounds bounds = AUTO_SIZE) noexcept
        : ControlHandle (MiniPlugin::Button, name, 0.0f, 1.0f, 0.0f, bounds)
    {
    }
    operator bool() const noexcept { return value() != 0.0f; }
};

/** A button that stays on or off. */
class Effect::Toggle : public ControlHandle
{
public:
    Toggle (const char* name, bool initial = false, Bounds bounds = AUTO_SIZE) noexcept
        : ControlHandle (MiniPlugin::Toggle, name, 0.0f, 1.0f, initial ? 1.0f : 0.0f, bounds)
    {
    }
    operator bool() const noexcept { return value() != 0.0f; }
};

/** A choice among named options; its value is the chosen option's index from 0. */
class Effect::Menu : public ControlHandle
{
public:
    Menu (const char* name, std::initializer_list<const char*> options, int initial = 0,
          Bounds bounds = AUTO_SIZE) noexcept;
    operator int() const noexcept { return int (value() + 0.01f); }
};

/** A level the mini plugin shows; the user cannot move it. */
class Effect::Meter : public ControlHandle
{
public:
    Meter (const char* name, float min = 0.0f, float max = 1.0f, Bounds bounds = AUTO_SIZE) noexcept
        : ControlHandle (MiniPlugin::Meter, name, min, max, min, bounds)
    {
    }

    /** Render thread: shows the value, held within the meter's range. */
    Meter& operator= (float v) noexcept
    {
        v = v < record->min ? record->min : (v > record->max ? record->max : v);
        __atomic_store (&record->value, &v, __ATOMIC_RELAXED);
        return *this;
    }
    operator float() const noexcept { return value(); }
};

/** A wheel that springs back to its rest value when let go. In a synth, a rest value of 8192
    makes it the pitch wheel of every note; any other makes it the modulation wheel. */
class Effect::Wheel : public ControlHandle
{
public:
    Wheel (const char* name, float min = 0.0f, float max = 16383.0f, float rest = 8192.0f,
           Bounds bounds = AUTO_SIZE) noexcept
        : ControlHandle (MiniPlugin::Wheel, name, min, max, rest, bounds)
    {
    }
    operator float() const noexcept { return value(); }
};

/** The presets: a name and the values of the controls in declaration order. The window's
    "Copy Settings to Clipboard" gives one such line, ready to paste into the list. */
class Effect::Presets
{
public:
    struct Entry
    {
        const char* name;
        std::initializer_list<float> values;
    };

    Presets (std::initializer_list<Entry> entries) noexcept;
    Presets (const Presets&) = delete;
    Presets& operator= (const Presets&) = delete;
};
} // namespace MiniPlugin
