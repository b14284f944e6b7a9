#pragma once

#include "engine/debug/DebugState.h"

namespace Debug
{
/** The calls that the plug-in makes for the debug host between two requests, in the order they
    were made. While a request is outstanding (its program stopped in the debugger, or running too
    long) the debug host still reads the shared queue, so new calls wait here and go into it once
    the late reply has been taken: a dial turned while paused reaches the mini plugin when it
    resumes, once. Every caller holds the processor's plug-in lock, which orders the message
    thread's calls against the render thread's round trip. */
class CallQueue
{
public:
    /** Queues a call; null when it is dropped: the queue is full, or it renders notes for a block
        that goes to the debug host in no request. The record's payload is zeroed. */
    State::Call* add (State&, State::CallKind, int index) noexcept;

    /** A request has gone out with the shared queue as it stands. */
    void sent() noexcept { outstanding = true; }
    bool isOutstanding() const noexcept { return outstanding; }

    /** The reply has been taken: the calls made meanwhile become the start of the next
        request's queue. */
    void replied (State&) noexcept;

    /** A block that makes no request keeps the queued calls for the next one, except the note
        renders meant for this block alone. */
    void dropRenders (State&) noexcept;

    /** The calls made since the outstanding request went out. */
    const State::Call* waiting() const noexcept { return held; }
    int waitingCount() const noexcept { return heldCount; }

    /** A new link: nothing outstanding, nothing waiting. */
    void clear() noexcept;

private:
    State::Call held[State::maxCalls];
    int heldCount = 0;
    bool outstanding = false;
};
} // namespace Debug
