/*
 * Keeps the debug host's calls in order across a round trip. add fills the shared queue until sent
 * marks a request outstanding, then held, which replied moves over.
 */
#include "engine/debug/CallQueue.h"

#include <algorithm>
#include <cstring>

namespace Debug
{
namespace
{
    State::Call* append (State::Call* calls, int& count, State::CallKind kind, int index) noexcept
    {
        // A negative count, possible in shared memory, is refused too.
        if (count < 0 || count >= State::maxCalls)
            return nullptr;
        auto& call = calls[count++];
        std::memset (&call, 0, sizeof (call));
        call.kind = kind;
        call.index = index;
        return &call;
    }
} // namespace

State::Call* CallQueue::add (State& state, State::CallKind kind, int index) noexcept
{
    if (!outstanding)
    {
        int count = state.callCount;
        auto* call = append (state.calls, count, kind, index);
        state.callCount = count;
        return call;
    }
    if (kind == State::CallKind::noteProcess)
        return nullptr;
    return append (held, heldCount, kind, index);
}

void CallQueue::replied (State& state) noexcept
{
    // This overwrites the answered calls, so their results must be read first, as takeReply does
    // through noteEnds.
    std::memcpy (state.calls, held, sizeof (State::Call) * (size_t) heldCount);
    state.callCount = heldCount;
    heldCount = 0;
    outstanding = false;
}

void CallQueue::dropRenders (State& state) noexcept
{
    const int count = std::clamp<int> (state.callCount, 0, State::maxCalls);
    // The rest keep their order: start, render, stop becomes start, stop, and callCount drops from
    // 3 to 2.
    auto* end = std::remove_if (state.calls, state.calls + count,
                                [] (const State::Call& call) { return call.kind == State::CallKind::noteProcess; });
    state.callCount = (int) (end - state.calls);
}

void CallQueue::clear() noexcept
{
    heldCount = 0;
    outstanding = false;
}
} // namespace Debug
