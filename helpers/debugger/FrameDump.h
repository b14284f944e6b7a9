#pragma once

#include "engine/debug/DebugMemory.h"

#include <lldb/API/LLDB.h>

/** Writes the variables of a paused frame into the shared variables stream, as the studio's
    variables view reads them: a scope record whenever the scope changes, then each variable as
    its name, its type and either its value as text or a count and its members. */
class FrameDump
{
public:
    /** The view reads at most this many members of an aggregate; more would only cost time. */
    static constexpr uint32_t maxMembers = 101;
    static constexpr int maxDepth = 12;

    /** A bound on the values read per dump, so that a frame full of large tables stays quick.
        Siblings share what is left fairly, so that one large member cannot crowd out the ones
        after it, nor the locals after an object full of tables. */
    static constexpr int maxValues = 20000;

    explicit FrameDump (Debug::Variables& target)
        : stream (target)
    {
    }

    void write (lldb::SBFrame frame);

private:
    /** Writes the value with at most budget values in all; returns how many it used. */
    int writeValue (lldb::SBValue value, int depth, int budget);

    /** A value type of the DSP library always takes the wrapper's form, a count of 1 and its one
        member, at any depth and with any budget left: the reader skips the count and the
        member's name and type without looking, so anything else would misread the rest. */
    int writeWrapper (lldb::SBValue value, int depth, int budget);

    void shownValue (lldb::SBValue value);
    void emptyMember();
    void text (const char* s);

    bool full() const;

    Debug::Variables& stream;
    int scope = -1;
};
