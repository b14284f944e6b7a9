/*
 * Runs real child processes, mostly one-line /bin/sh scripts, and checks what juce::ChildProcess
 * reports about exit status, pipes and failed starts. A test starts a child, polls until a
 * condition holds, as a child's progress has no fixed timing, and then reads its status or output.
 * The second argument of start selects the streams to pipe: with 7 the tests can write to the
 * child, with 3 they can only read from it. The SIGPIPE test changes process-wide signal handling
 * and puts it back at its end.
 */
#include "tests/framework-extensions/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <type_traits>

namespace
{
using juce::ChildProcess;

static_assert (std::has_virtual_destructor_v<ChildProcess>, "tool classes are deleted through the base");

juce::StringArray shell (const char* script) { return { "/bin/sh", "-c", script }; }

bool finishes (ChildProcess& p)
{
    return waitUntil ([&] { return !p.isRunning(); });
}

TEST (ChildProcess, ExitStatusIsKeptOnceTheRunningTestHasCollectedIt)
{
    ChildProcess p;
    ASSERT_TRUE (p.start (shell ("exit 3"), 3));
    ASSERT_TRUE (finishes (p));

    // A POSIX process can be waited for successfully only once, so the later rounds pass only if
    // the status was stored when first collected.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (p.isRunning());
        EXPECT_EQ (p.getExitCode(), 3u);
    }
}

TEST (ChildProcess, ExitStatusIsReadWithoutTheRunningTest)
{
    ChildProcess p;
    ASSERT_TRUE (p.start (shell ("echo done; exit 4"), 3));
    EXPECT_EQ (p.readAllProcessOutput(), "done\n");
    // End of output can arrive a moment before the child has exited, so the code is polled. No
    // isRunning call comes first, so getExitCode has to collect the status itself.
    EXPECT_TRUE (waitUntil ([&] { return p.getExitCode() == 4u; }));
    EXPECT_FALSE (p.isRunning());
    EXPECT_EQ (p.getExitCode(), 4u);
}

TEST (ChildProcess, ASuccessfulChildReportsZero)
{
    ChildProcess p;
    ASSERT_TRUE (p.start (shell ("exit 0"), 3));
    ASSERT_TRUE (finishes (p));
    EXPECT_EQ (p.getExitCode(), 0u);
}

TEST (ChildProcess, AChildEndedBySignalReportsFailure)
{
    struct Case
    {
        const char* script;
        int signal;
    };

    // $$ is the shell's own process id, so each script ends the child itself. The expected code is
    // 128 plus the signal number: SIGKILL is 9, giving 137.
    for (auto c :
         { Case{ "kill -KILL $$", SIGKILL }, Case{ "kill -SEGV $$", SIGSEGV }, Case{ "kill -TERM $$", SIGTERM } })
    {
        ChildProcess p;
        ASSERT_TRUE (p.start (shell (c.script), 3));
        ASSERT_TRUE (finishes (p)) << c.script;
        EXPECT_EQ (p.getExitCode(), 128u + (juce::uint32) c.signal) << c.script;
    }

    ChildProcess sleeper;
    ASSERT_TRUE (sleeper.start (juce::StringArray{ "sleep", "30" }, 0));
    // Zero is also the code of a successful child, so only isRunning tells the two apart.
    EXPECT_TRUE (sleeper.isRunning());
    EXPECT_EQ (sleeper.getExitCode(), 0u) << "a running child has no exit code yet";
    EXPECT_TRUE (sleeper.kill());
    ASSERT_TRUE (finishes (sleeper));
    EXPECT_NE (sleeper.getExitCode(), 0u);
}

TEST (ChildProcess, AProgramThatCannotBeExecutedLeavesNoProcess)
{
    auto notExecutable = juce::File::createTempFile (".txt");
    ASSERT_TRUE (notExecutable.replaceWithText ("plain text\n"));

    // A missing path, a file without execute permission and a directory: start has to report each
    // failure itself, and the object then acts as one without a child, giving 0 from reads and
    // writes rather than -1.
    for (auto program : { juce::String ("/nonexistent/program"), notExecutable.getFullPathName(),
                          juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() })
    {
        ChildProcess p;
        EXPECT_FALSE (p.start (juce::StringArray{ program }, 7)) << program;
        EXPECT_FALSE (p.isRunning());
        EXPECT_EQ (p.getExitCode(), 0u);
        EXPECT_EQ (p.writeProcessInput ("x\n", 2), 0);
        EXPECT_EQ (p.peekProcessOutput(), 0);
        char byte;
        EXPECT_EQ (p.readProcessOutput (&byte, 1, true), 0);
    }

    notExecutable.deleteFile();
    ChildProcess none;
    EXPECT_FALSE (none.start (juce::StringArray(), 3));
}

TEST (ChildProcess, InputReachesTheChildAndOutputIsReadWithoutBlocking)
{
    ChildProcess p;
    ASSERT_TRUE (p.start (shell ("read line; echo \"got:$line\"; echo err >&2; read rest"), 7));

    // The child is waiting for its input, so nothing can be ready yet.
    char byte = 0;
    EXPECT_EQ (p.peekProcessOutput(), 0);
    // -1 means nothing is ready yet while the pipe is still open; 0, expected at the end of the
    // test, means end of output.
    EXPECT_EQ (p.readProcessOutput (&byte, 1, true), -1);

    EXPECT_EQ (p.writeProcessInput ("hello\n", 6), 6);
    // The two echo commands may arrive separately, so wait for both: "got:hello" with its line
    // break is 10 bytes and "err" with its own is 4.
    ASSERT_TRUE (waitUntil ([&] { return p.peekProcessOutput() >= 14; }));

    char text[64] = {};
    auto ready = p.peekProcessOutput();
    ASSERT_EQ (p.readProcessOutput (text, ready, true), ready);
    EXPECT_EQ (juce::String (text, (size_t) ready), "got:hello\nerr\n");
    EXPECT_EQ (p.readProcessOutput (&byte, 1, true), -1) << "waiting for its second line";

    EXPECT_EQ (p.writeProcessInput ("bye\n", 4), 4);
    ASSERT_TRUE (finishes (p));
    EXPECT_EQ (p.getExitCode(), 0u);
    EXPECT_TRUE (waitUntil ([&] { return p.readProcessOutput (&byte, 1, true) == 0; })) << "end of output";
}

TEST (ChildProcess, StreamsNotAskedForGoToTheNullDevice)
{
    ChildProcess outOnly;
    ASSERT_TRUE (outOnly.start (shell ("echo out; echo err >&2"), ChildProcess::wantStdOut));
    EXPECT_EQ (outOnly.readAllProcessOutput(), "out\n");

    ChildProcess noInput;
    ASSERT_TRUE (noInput.start (shell ("echo end"), 3));
    EXPECT_EQ (noInput.writeProcessInput ("x\n", 2), 0) << "no pipe into the child";
    EXPECT_EQ (noInput.readAllProcessOutput(), "end\n");
}

int pipeSignals = 0;
void countPipeSignal (int) { ++pipeSignals; }

TEST (ChildProcess, WritingToAChildThatHasGoneLeavesTheHostAndItsSignalsAlone)
{
    struct sigaction ours
    {
    }, before{}, after{};
    ours.sa_handler = countPipeSignal;
    sigemptyset (&ours.sa_mask);
    ASSERT_EQ (sigaction (SIGPIPE, &ours, &before), 0);

    ChildProcess p;
    ASSERT_TRUE (p.start (shell ("exit 0"), 7));
    // The child must be gone first: while it lived, the pipe's read end could still be open and
    // the write could succeed.
    ASSERT_TRUE (finishes (p));

    std::vector<char> block (1 << 16, 'x');
    EXPECT_EQ (p.writeProcessInput (block.data(), (int) block.size()), 0);
    EXPECT_EQ (p.writeProcessInput ("again\n", 6), 0);

    sigset_t pending;
    sigpending (&pending);
    EXPECT_EQ (sigismember (&pending, SIGPIPE), 0) << "no SIGPIPE left pending";
    EXPECT_EQ (pipeSignals, 0) << "the host's handler never saw one";

    ASSERT_EQ (sigaction (SIGPIPE, &before, &after), 0);
    EXPECT_EQ (after.sa_handler, &countPipeSignal) << "the host's disposition is unchanged";

    sigset_t mask;
    pthread_sigmask (SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ (sigismember (&mask, SIGPIPE), 0) << "the signal mask is restored";
}
} // namespace
