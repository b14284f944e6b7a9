#include "engine/Tuvane.h"
#include "engine/debug/DebugSharedMemory.h"
#include "platform/ProcessId.h"
#include "tests/engine/MiniPluginFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Flag = Debug::State::Flag;

/** An effect linked to a shared state of its own whose debug host does not answer, as one that
    the debugger holds stopped, or one whose mini plugin runs too long. */
struct Unanswered
{
    Unanswered()
        : memory (Platform::SharedBlock::uniqueName ("VemoHoldTest"))
    {
        created = memory.create();
        if (created)
            effect.setDebug (&memory);
    }

    ~Unanswered() { effect.setDebug (nullptr); }

    /** One block on a thread of its own, as the audio thread runs it; its output, once it ends. */
    std::vector<float> block()
    {
        std::vector<float> in (64, 0.25f), outLeft (64, 7.0f), outRight (64, 7.0f);
        std::thread audio (
            [&]
            {
                const float* inputs[] = { in.data(), in.data(), nullptr };
                float* outputs[] = { outLeft.data(), outRight.data(), nullptr };
                effect.process (inputs, outputs, 64);
            });
        audio.join();
        return outLeft;
    }

    MiniPluginFolder plugins;
    Tuvane effect;
    Debug::SharedMemory<Debug::State> memory;
    bool created = false;
};

TEST (DebugHoldTest, AReplyLateBecauseTheDebuggerHoldsTheProgramIsNoTimeOut)
{
    Unanswered link;
    ASSERT_TRUE (link.created);
    auto& state = *link.memory.state;

    // The debugger holds the program: the block passes through and nothing has timed out,
    // however late the reply would have come.
    state.setHold (Debug::State::Hold::stopped);
    EXPECT_EQ (link.block(), std::vector<float> (64, 0.25f));
    EXPECT_EQ (state.getFlags() & Flag::timedOut, 0);

    // Its call is still outstanding: later blocks pass by without asking again, until the reply.
    state.setHold (Debug::State::Hold::none);
    const int requestsBefore = [&]
    {
        int n = 0;
        while (link.memory.request.wait (0))
            ++n;
        return n;
    }();
    EXPECT_EQ (requestsBefore, 1);
    EXPECT_EQ (link.block(), std::vector<float> (64, 0.25f));
    EXPECT_FALSE (link.memory.request.wait (0));

    // The late reply comes: the next block asks again, and now that nobody holds the program and
    // nobody answers, the limit for a mini plugin that runs too long applies.
    link.memory.reply.signal();
    link.block();
    EXPECT_NE (state.getFlags() & Flag::timedOut, 0);
}

TEST (DebugHoldTest, ABriefHoldIsWaitedOutWhileItsHolderLives)
{
    Unanswered link;
    ASSERT_TRUE (link.created);
    auto& state = *link.memory.state;
    state.setHold (Debug::State::Hold::briefly);
    state.extension.holder = (int32_t) Platform::currentProcessId();

    // The block waits past the limit for a mini plugin that runs too long, as the debugger takes
    // a command; the reply then comes with the processed audio, and nothing has timed out.
    std::atomic<bool> done{ false };
    std::vector<float> out;
    std::thread audio (
        [&]
        {
            out = link.block();
            done = true;
        });
    ASSERT_TRUE (link.memory.request.wait (60000));
    const auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - since < std::chrono::milliseconds (2 * Debug::Instance::replyTimeoutMs))
        std::this_thread::yield();
    EXPECT_FALSE (done.load());
    std::fill (state.currentAudio().left, state.currentAudio().left + 64, 0.75f);
    state.setHold (Debug::State::Hold::none);
    link.memory.reply.signal();
    audio.join();
    EXPECT_EQ (out, std::vector<float> (64, 0.75f));
    EXPECT_EQ (state.getFlags() & Flag::timedOut, 0);

    // A holder that has gone ends the hold: the limit applies again.
    state.setHold (Debug::State::Hold::briefly);
    state.extension.holder = 0;
    link.block();
    EXPECT_NE (state.getFlags() & Flag::timedOut, 0);
}
} // namespace
