#pragma once

#include "Lock.h"

namespace vorla
{
/** The text a mini plugin prints for the studio's console.

    The host reads this record in place from the mini plugin's memory, so its layout is shared
    between two separately compiled programs and pinned below. The mini plugin appends on the
    render thread; the host copies and empties it under the class-wide lock. */
struct Console
{
    static constexpr int capacity = 16384;

    char text[capacity + 1] = {};
    int length = 0;

    /** The class-wide lock that guards every console's text: one per program image.

        A mini plugin is opened with local binding, so it keeps its own instance of this lock;
        the host must take that same instance, which it finds in the opened library under the
        plain symbol name below (the same on every compiler of this platform). */
    static Lock _lock;
    static constexpr const char* lockSymbol = "_ZN5vorla7Console5_lockE";

    /** Render thread. Appends as much of the text as fits; a full console drops the rest. */
    void write (const char* message, int size) noexcept
    {
        Lock::Scoped hold (_lock);
        // The length lies in memory that other code can reach; a damaged one starts afresh.
        if (length < 0 || length > capacity)
            length = 0;
        for (int i = 0; i < size && message[i] != 0 && length < capacity; ++i)
            text[length++] = message[i];
        text[length] = 0;
    }

    void write (const char* message) noexcept { write (message, capacity); }

    /** Any thread, under _lock. Forgets the text once a reader has taken it. */
    void clear() noexcept
    {
        length = 0;
        text[0] = 0;
    }
};

static_assert (sizeof (Console) == 16392, "console record");
static_assert (__builtin_offsetof(Console, length) == 16388, "console record");
} // namespace vorla
