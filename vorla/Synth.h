#pragma once

#include "Effect.h"
#include "Note.h"

namespace MiniPlugin
{
/** The object of a synth mini plugin: an effect over the mix of its notes, plus the 32 notes,
    whose pointers the host reads in place right after the effect's records. */
class Synth : public Effect
{
public:
    SynthState voices{};

    ~Synth() override
    {
        for (auto* n : voices.notes)
            delete static_cast<Note*> (n);
    }

    Note* note (int index) const noexcept { return static_cast<Note*> (voices.notes[index]); }

    /** Gives every voice a new note, made from the arguments; call it in the constructor. */
    template <typename NoteType, typename... Arguments>
    void createNotes (Arguments&... arguments)
    {
        building = this;
        for (auto*& n : voices.notes)
        {
            delete static_cast<Note*> (n);
            n = nullptr;
            n = static_cast<Note*> (new NoteType (arguments...));
        }
    }
};
} // namespace MiniPlugin
