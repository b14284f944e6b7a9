#pragma once

#include "vorla/MiniPluginLayout.h"

#include <algorithm>
#include <cstring>
#include <juce_core/juce_core.h>

namespace MiniPlugin
{
class Effect;
class Synth;
} // namespace MiniPlugin

/** Reads and writes a mini plugin's object in place, at the pinned byte offsets, whatever classes
    the mini plugin was compiled with. Every count and text read from the object is bounded here
    before use, so that no value the mini plugin writes can lead the host outside its records. */
class MiniPluginObject
{
public:
    static MiniPlugin::EffectState& state (MiniPlugin::Effect* object) noexcept
    {
        return *reinterpret_cast<MiniPlugin::EffectState*> (reinterpret_cast<char*> (object) + MiniPlugin::stateOffset);
    }

    static MiniPlugin::Parameters* parameters (MiniPlugin::Effect* object) noexcept
    {
        return object != nullptr ? &state (object).parameters : nullptr;
    }

    /** The control count, 0 to 128. */
    static int controlCount (const MiniPlugin::Parameters& p) noexcept
    {
        return std::clamp (p.count, 0, MiniPlugin::maxControls);
    }

    /** The preset count, 0 to 128. */
    static int presetCount (MiniPlugin::Effect* object) noexcept
    {
        return std::clamp (state (object).presetCount, 0, MiniPlugin::maxPresets);
    }

    /** A preset's value count, 0 to 128; a negative count counts as above 128. */
    static int valueCount (const MiniPlugin::Preset& preset) noexcept
    {
        return preset.count < 0 ? MiniPlugin::maxControls : std::min (preset.count, MiniPlugin::maxControls);
    }

    /** A text field read up to its zero byte or the end of the field, whichever comes first. */
    static juce::String text (const char* field, int fieldSize)
    {
        const auto* end = static_cast<const char*> (std::memchr (field, 0, (size_t) fieldSize));
        const auto length = end != nullptr ? (size_t) (end - field) : (size_t) fieldSize;
        return juce::String::fromUTF8 (field, (int) length);
    }

    /** The note object of voice j in an object a synth library created. */
    static void* note (MiniPlugin::Synth* object, int voice) noexcept
    {
        auto* notes =
            reinterpret_cast<MiniPlugin::SynthState*> (reinterpret_cast<char*> (object) + MiniPlugin::notesOffset);
        return notes->notes[voice];
    }

    /** Calls the object's own sample-rate setter through its virtual-function table. */
    static void setSampleRate (MiniPlugin::Effect* object, float rate)
    {
        using Setter = void (*) (MiniPlugin::Effect*, float);
        auto* table = *reinterpret_cast<void* const* const*> (object);
        reinterpret_cast<Setter> (table[MiniPlugin::sampleRateSlot]) (object, rate);
    }
};
