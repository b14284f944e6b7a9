#pragma once

#include <juce_core/juce_core.h>

/** Tries a spin lock and, once it has it, holds it until the hold goes or is released: the render
    thread takes the watcher lock while it holds the plug-in lock, and keeps it after that lock is
    released. Never waits. One thread, the one that made it. */
class TriedHold
{
public:
    explicit TriedHold (juce::SpinLock& l) noexcept
        : lock (l)
    {
    }
    ~TriedHold() { release(); }
    TriedHold (const TriedHold&) = delete;
    TriedHold& operator= (const TriedHold&) = delete;

    /** Tries the lock unless it is held already; true while held. */
    bool tryTake() noexcept
    {
        held = held || lock.tryEnter();
        return held;
    }
    bool isHeld() const noexcept { return held; }
    void release() noexcept
    {
        if (held)
            lock.exit();
        held = false;
    }

private:
    juce::SpinLock& lock;
    bool held = false;
};
