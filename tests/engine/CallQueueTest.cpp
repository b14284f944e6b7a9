/*
 * Plays the block loop's part against a Debug::CallQueue and a Debug::State on the heap. Calls
 * added before sent() land directly in the state; those added after it wait in the queue until
 * replied() moves them over. The tests read the outcome from state.calls and state.callCount, and
 * from waitingCount() for what the queue still holds.
 */
#include "engine/debug/CallQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using Kind = Debug::State::CallKind;
using Calls = std::vector<std::pair<Kind, int>>;

Calls queued (const Debug::State& state)
{
    Calls calls;
    for (int k = 0; k < state.callCount; ++k)
        calls.emplace_back (state.calls[k].kind, state.calls[k].index);
    return calls;
}

TEST (CallQueueTest, CallsMadeWhileARequestIsOutLeaveItAloneAndFollowItsReplyInOrder)
{
    auto state = std::make_unique<Debug::State>();
    Debug::CallQueue queue;
    queue.add (*state, Kind::effectControl, 1)->put (8, 0.5f);
    queue.add (*state, Kind::effectProcess, 64);
    queue.sent();

    // The debug host still reads the request's calls: new ones wait, and a render for a block
    // that makes no request of its own is dropped.
    queue.add (*state, Kind::effectControl, 2)->put (8, 0.25f);
    queue.add (*state, Kind::effectPreset, 1);
    EXPECT_EQ (queue.add (*state, Kind::noteProcess, 0), nullptr);
    EXPECT_EQ (queued (*state), (Calls{ { Kind::effectControl, 1 }, { Kind::effectProcess, 64 } }));
    EXPECT_EQ (state->calls[0].get<float> (8), 0.5f);

    queue.replied (*state);
    EXPECT_FALSE (queue.isOutstanding());
    EXPECT_EQ (queued (*state), (Calls{ { Kind::effectControl, 2 }, { Kind::effectPreset, 1 } }));
    // Slot 0 has been used again: the waiting call moved in together with its argument, so
    // position 8 now reads 0.25 where the first request had 0.5.
    EXPECT_EQ (state->calls[0].get<float> (8), 0.25f);
    EXPECT_EQ (queue.waitingCount(), 0);
}

TEST (CallQueueTest, AFullQueueDropsAndABlockWithoutRequestKeepsAllButItsRenders)
{
    auto state = std::make_unique<Debug::State>();
    Debug::CallQueue queue;
    // Even k are renders and odd k are note starts, so dropping the renders leaves the indices 1,
    // 3, 5 and so on: slot k then holds 2 * k + 1.
    for (int k = 0; k < Debug::State::maxCalls; ++k)
        ASSERT_NE (queue.add (*state, k % 2 == 0 ? Kind::noteProcess : Kind::noteStart, k), nullptr);
    EXPECT_EQ (queue.add (*state, Kind::synthControl, 0), nullptr);
    EXPECT_EQ (state->callCount, Debug::State::maxCalls);

    queue.dropRenders (*state);
    ASSERT_EQ (state->callCount, Debug::State::maxCalls / 2);
    for (int k = 0; k < state->callCount; ++k)
        EXPECT_EQ (state->calls[k].index, 2 * k + 1);

    queue.sent();
    // While a request is out, the waiting calls have maxCalls places of their own, however many
    // the state still holds.
    for (int k = 0; k < Debug::State::maxCalls; ++k)
        ASSERT_NE (queue.add (*state, Kind::synthControl, k), nullptr);
    EXPECT_EQ (queue.add (*state, Kind::synthPreset, 0), nullptr);
    queue.clear();
    EXPECT_FALSE (queue.isOutstanding());
    EXPECT_EQ (queue.waitingCount(), 0);
}
} // namespace
