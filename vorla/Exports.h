#pragma once

// What every mini plugin exports whatever its kind, and how its object comes to be. Included once
// per library, through VEffect.h or VSynth.h, which add the functions of their kind.

#include "GenericSynth.h"
#include "MiniPlugin.h"

namespace vorla
{
namespace Export
{
    /** The mini plugin's object, with the host's rate current while it is built. A Vorla synth's
        notes are its nested Note class, made once the synth exists; a C++ synth makes its own. */
    template <typename Kind, typename Object>
    Kind* create (float rate)
    {
        static_assert (__is_base_of(Kind, Object), "the mini plugin's class derives from Effect or Synth");
        MiniPlugin::Effect::prepare (rate);
        auto* object = new Object;
        if constexpr (__is_base_of(Generic::Synth, Object))
            object->template createNotes<typename Object::Note>();
        object->setSampleRate (rate);
        return object;
    }

    /** The build's own version word: -D_DEBUG marks a debug build for the host. */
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

    int getDebugData (MiniPlugin::Effect* object, const float** audio, int* count, void** graph, void** console)
    {
        object->getDebugData (audio, count, graph, console);
        return 0;
    }
}
