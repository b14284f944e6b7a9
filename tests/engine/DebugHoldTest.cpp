#include "engine/Orvane.h"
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

/** A host linked to a shared state of its own whose debug host does not answer, as one that
    the debugger holds stopped, or one whose mini plugin runs too long. */
template <typename Host>
struct Linked
{
    /** The fixture, when given, is the host's default mini plugin, loaded in the host as well. */
    explicit Linked (const char* fixture = nullptr)
        : installed (fixture != nullptr ? plugins.install (fixture, Host::synthKind ? "MySynth" : "MyEffect")
                                        : juce::File())
        , memory (Platform::SharedBlock::uniqueName ("VemoHoldTest"))
    {
        // The synthesiser owns the voices once it has them, as the processor hands them over.
        if constexpr (Host::synthKind)
            for (int j = MiniPlugin::maxVoices - 1; j >= 0; --j)
                host.addVoice (host.getVoice (j));
        created = memory.create();
        if (created)
            host.setDebug (&memory);
    }

    ~Linked() { host.setDebug (nullptr); }

    /** One block on a thread of its own, as the audio thread runs it; its output, once it ends. */
    std::vector<float> block()
    {
        std::vector<float> in (64, 0.25f), outLeft (64, 7.0f), outRight (64, 7.0f);
        std::thread audio (
            [&]
            {
                const float* inputs[] = { in.data(), in.data(), nullptr };
                float* outputs[] = { outLeft.data(), outRight.data(), nullptr };
                result = host.process (inputs, outputs, 64);
            });
        audio.join();
        return outLeft;
    }

    MiniPluginFolder plugins;
    const juce::File installed;
    Host host;
    Debug::SharedMemory<Debug::State> memory;
    bool created = false;
    bool result = false;
};

using Unanswered = Linked<Tuvane>;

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

    // The late reply comes: its block hears what the debug host left in the record, and the block
    // after asks again. Now that nobody holds the program and nobody answers, the limit for a
    // mini plugin that runs too long applies.
    std::fill (state.currentAudio().left, state.currentAudio().left + 64, 0.5f);
    link.memory.reply.signal();
    EXPECT_EQ (link.block(), std::vector<float> (64, 0.5f));
    EXPECT_FALSE (link.memory.request.wait (0));
    link.block();
    EXPECT_TRUE (link.memory.request.wait (0));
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

/** After a time-out every block fails, whether the reply is still out or has come late, so that
    the synth stops all its notes; the time-out is told once. */
template <typename Host>
void blocksFailAfterATimeOut()
{
    Linked<Host> link (Host::synthKind ? "Synth" : "Effect");
    ASSERT_TRUE (link.created);
    auto& state = *link.memory.state;
    testing::internal::CaptureStdout();
    link.block();
    EXPECT_TRUE (link.result) << "the block that waited out the limit";
    EXPECT_NE (state.getFlags() & Flag::timedOut, 0);
    link.block();
    EXPECT_FALSE (link.result) << "the reply still out";
    link.memory.reply.signal();
    link.block();
    EXPECT_FALSE (link.result) << "the late reply";
    link.block();
    EXPECT_FALSE (link.result) << "no reply outstanding";
    int requests = 0;
    while (link.memory.request.wait (0))
        ++requests;
    EXPECT_EQ (requests, 1);
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "Process timed out.\n");
}

TEST (DebugHoldTest, BlocksAfterATimeOutFailInBothHosts)
{
    blocksFailAfterATimeOut<Tuvane>();
    blocksFailAfterATimeOut<Orvane>();
}

TEST (DebugHoldTest, ALateReplyEndsTheNotesItReportsExceptOnesStartedAgainMeanwhile)
{
    Linked<Orvane> link ("Synth");
    ASSERT_TRUE (link.created);
    auto& state = *link.memory.state;
    auto* two = link.host.getVoice (2);
    auto* three = link.host.getVoice (3);
    two->startNote (60, 0.5f, nullptr, 8192);
    three->startNote (64, 0.5f, nullptr, 8192);
    two->stopNote (0.5f, true);
    three->stopNote (0.5f, true);
    EXPECT_FALSE (two->isIdle()) << "a stop waits for the debug host's answer";

    // The block's request finds the program stopped; meanwhile voice 3 starts a new note.
    state.setHold (Debug::State::Hold::stopped);
    link.block();
    three->startNote (67, 0.5f, nullptr, 8192);

    // The debug host answers late: both notes of the request have ended.
    using Kind = Debug::State::CallKind;
    ASSERT_EQ (state.callCount, 5);
    for (int k : { 2, 3 })
    {
        ASSERT_EQ (state.calls[k].kind, Kind::noteStop);
        state.calls[k].put<unsigned char> (12, 0);
    }
    state.setHold (Debug::State::Hold::none);
    link.memory.reply.signal();
    link.block();
    EXPECT_TRUE (two->isIdle());
    EXPECT_FALSE (three->isIdle()) << "its new note goes on";

    // The new note's start goes to the debug host with the next request.
    ASSERT_EQ (state.callCount, 1);
    EXPECT_EQ (state.calls[0].kind, Kind::noteStart);
    EXPECT_EQ (state.calls[0].index, 3);
    EXPECT_EQ (state.calls[0].get<int32_t> (8), 67);
}

TEST (DebugHoldTest, ALinkedVoiceDropsACallThatFindsTheQueueFullAndNeverCallsTheLoadedLibrary)
{
    Linked<Orvane> link ("SynthCountsCalls");
    ASSERT_TRUE (link.created);
    ASSERT_TRUE (link.host.isLoaded());
    auto& state = *link.memory.state;
    auto* voice = link.host.getVoice (3);

    // Dense notes fill the queue: the further calls of the block are dropped.
    state.callCount = Debug::State::maxCalls;
    voice->onStartNote (60, 0.5f);
    voice->onPitchWheel (9000);
    voice->onControlChange (1, 64);
    EXPECT_TRUE (voice->onStopNote (0.5f)) << "a stop that nobody will answer ends the note at once";
    EXPECT_EQ (link.host.getParameter (1), 0.0f) << "calls of the library loaded in the host";
    EXPECT_EQ (state.callCount, Debug::State::maxCalls);

    // With room, the same calls go to the debug host, in order, and the stop waits for its answer.
    state.callCount = 0;
    voice->onStartNote (60, 0.5f);
    voice->onPitchWheel (9000);
    voice->onControlChange (1, 64);
    EXPECT_FALSE (voice->onStopNote (0.5f));
    ASSERT_EQ (state.callCount, 4);
    using Kind = Debug::State::CallKind;
    const Kind kinds[] = { Kind::noteStart, Kind::notePitchWheel, Kind::noteControlChange, Kind::noteStop };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (state.calls[k].kind, kinds[k]) << k;
        EXPECT_EQ (state.calls[k].index, 3) << k;
    }
    EXPECT_EQ (link.host.getParameter (1), 0.0f);
}

TEST (DebugHoldTest, WhileLinkedTheMiniPluginIsAskedOnlyForTheDebugDataTheLinkLacks)
{
    struct Case
    {
        int samples;
        bool graph, console, asked;
    };
    for (const auto& c : { Case{ 64, true, true, false }, Case{ 0, true, true, true }, Case{ 64, false, true, true },
                           Case{ 64, true, false, true } })
    {
        Linked<Tuvane> link ("EffectCountsCalls");
        ASSERT_TRUE (link.created);
        ASSERT_TRUE (link.host.isLoaded());
        auto& state = *link.memory.state;
        state.currentDebugAudio().count = c.samples;
        state.graph.dirty = c.graph ? 1 : 0;
        state.console.length = c.console ? 5 : 0;

        const float* audio = nullptr;
        vorla::Graph* graph = nullptr;
        vorla::Console* console = nullptr;
        EXPECT_EQ (link.host.getDebugData (&audio, &graph, &console), c.samples);
        EXPECT_EQ (audio, c.samples != 0 ? state.currentDebugAudio().samples : nullptr);
        EXPECT_EQ (graph, c.graph ? &state.graph : nullptr);
        EXPECT_EQ (console, c.console ? &state.console : nullptr);
        EXPECT_EQ (link.host.getParameter (1), c.asked ? 1.0f : 0.0f)
            << c.samples << " samples, graph " << c.graph << ", console " << c.console;
    }
}
} // namespace
