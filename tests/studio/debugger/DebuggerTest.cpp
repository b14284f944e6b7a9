#include "studio/debugger/Debugger.h"
#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "tests/studio/ProjectFixture.h"
#include "tests/studio/TestHost.h"
#include "tests/studio/debugger/Leftovers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <thread>

namespace
{
using Flag = Debug::State::Flag;

/** Polls until the condition holds; false when it has not after a minute. */
template <typename Condition>
bool eventually (Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

/** Processes whose command line mentions the text, such as a debug host of a library there. */
juce::Array<int> processesMentioning (const juce::String& text)
{
    juce::Array<int> found;
    for (const auto& task : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        // The kernel reports these files as empty, so they are read as streams.
        std::ifstream in (task.getChildFile ("cmdline").getFullPathName().toStdString(), std::ios::binary);
        std::string line ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        std::replace (line.begin(), line.end(), '\0', ' ');
        if (!line.empty() && line.find (text.toStdString()) != std::string::npos)
            found.add (task.getFileName().getIntValue());
    }
    return found;
}
} // namespace

/** A project named Gain whose source is the fixture, and a bundle of our own whose helpers are
    the real debugger program and debug host. */
class DebuggerTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        const auto helpers = bundle().getChildFile ("Contents/Helpers");
        helpers.createDirectory();
        for (auto name : { "vorla-debugger", "vorla-debug-host" })
            juce::File (VEMO_HELPERS_BIN).getChildFile (name).copyFileTo (helpers.getChildFile (name));
        for (auto name : { "vorla-debugger", "vorla-debug-host" })
            helpers.getChildFile (name).setExecutePermission (true);
        ASSERT_TRUE (juce::File (VEMO_GAIN_FIXTURE).copyFileTo (plugins.getFile().getChildFile ("Gain.dylib")));
    }

    /** Points the project at the fixture's source, with a breakpoint on its marked line. */
    void openGain (Code::Template<5>& project, bool withBreakpoint)
    {
        openFixture (project, "Gain", VEMO_GAIN_SOURCE, withBreakpoint);
    }

    void openFixture (Code::Template<5>& project, const juce::String& name, const char* path, bool withBreakpoint)
    {
        project.name = name;
        auto& source = project.sources[0];
        source.file = juce::File (path);
        source.document.replaceAllContent (source.file.loadFileAsString());
        breakpointLine = 1
                         + juce::StringArray::fromLines (source.file.loadFileAsString())
                               .indexOf (juce::String (path) == VEMO_GAIN_SOURCE
                                             ? "    const float level = g->gain; // the tests' breakpoint"
                                             : "    const float level = c->state.parameters.controls[0].value; // the "
                                               "tests' breakpoint");
        ASSERT_GT (breakpointLine, 0);
        if (withBreakpoint)
            source.document.toggleBreakpoint (breakpointLine);
    }

    /** Polls the debugger as the studio does until the condition holds. */
    template <typename Condition>
    bool pollUntil (Code::Debugger& debugger, Condition condition)
    {
        return eventually (
            [&]
            {
                if (!finished)
                    finished = debugger.run();
                console += debugger.takeOutput();
                return condition();
            });
    }

    /** Polls until the debug host has started and the run holds in its debugging step. */
    bool startUp (Code::Debugger& debugger)
    {
        auto* state = debugger.getState();
        return state != nullptr
               && pollUntil (debugger,
                             [&] { return debugger.getTask() == 3 && (state->getFlags() & Flag::initialising) == 0; });
    }

    int breakpointLine = 0;
    bool finished = false;
    juce::String console;
};

/** One block on a thread of its own, as the audio thread would run it. */
struct Block
{
    explicit Block (Tuvane& effect, int samples = 256)
        : left ((size_t) samples)
        , right ((size_t) samples)
        , outLeft ((size_t) samples, 7.0f)
        , outRight ((size_t) samples, 7.0f)
    {
        for (int i = 0; i < samples; ++i)
        {
            left[(size_t) i] = std::sin ((float) i * 0.1f);
            right[(size_t) i] = std::cos ((float) i * 0.1f);
        }
        thread = std::thread (
            [this, &effect, samples]
            {
                const float* in[] = { left.data(), right.data(), nullptr };
                float* out[] = { outLeft.data(), outRight.data(), nullptr };
                effect.process (in, out, samples);
                done = true;
            });
    }
    ~Block()
    {
        if (thread.joinable())
            thread.join();
    }

    bool isHalved() const
    {
        for (size_t i = 0; i < left.size(); ++i)
            if (outLeft[i] != left[i] * 0.5f || outRight[i] != right[i] * 0.5f)
                return false;
        return true;
    }

    std::vector<float> left, right, outLeft, outRight;
    std::atomic<bool> done{ false };
    std::thread thread;
};

TEST_F (DebuggerTest, StopsAtABreakpointShowsTheFrameResumesAndLeavesNothingBehind)
{
    {
        Code::Template<5> project (IPlugin::Effect, nullptr);
        openGain (project, true);
        TestHost host (plugins.getFile());
        auto* effect = host.getProcessor()->getEffect();
        ASSERT_NE (effect, nullptr);

        Code::Debugger debugger (project, Code::ModeBit::debug, &host);
        auto* state = debugger.getState();
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getFlags(), Flag::initialising);

        // Linked and running once the debug host has started and taken the breakpoint.
        ASSERT_TRUE (startUp (debugger)) << console;
        EXPECT_TRUE (effect->isLinked());
        // Both peers have opened the state, so its names are gone already: a host killed now
        // leaves nothing behind.
        EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
        EXPECT_EQ (debugger.getStatus(), "Debugging...");

        // The very first call stops on the breakpoint.
        Block first (*effect);
        ASSERT_TRUE (pollUntil (debugger, [&] { return (state->getFlags() & Flag::variablesReady) != 0; })) << console;
        EXPECT_EQ (debugger.getStatus(), "Debugging paused.");
        Code::Location at;
        EXPECT_TRUE (debugger.getLocation (at));
        EXPECT_EQ (at.file, "Gain.k");
        EXPECT_EQ (at.line, breakpointLine);
        EXPECT_FALSE (debugger.getLocation (at));

        // The render thread does not stand still meanwhile: its block passes the input through,
        // and the processor's lock is free for the window.
        ASSERT_TRUE (eventually ([&] { return first.done.load(); }));
        first.thread.join();
        EXPECT_EQ (first.outLeft, first.left);
        {
            juce::MemoryBlock saved;
            host.getProcessor()->getStateInformation (saved);
            host.getProcessor()->setParameter (0, 0.5f);
        }
        {
            Block whilePaused (*effect);
            whilePaused.thread.join();
            EXPECT_EQ (whilePaused.outRight, whilePaused.right);
        }

        // The frame dump names the block's locals.
        Debug::Variables::Iterator it (state->variables);
        juce::StringArray texts;
        while (!it.atEnd())
        {
            std::string text;
            if (it.tag() == Debug::Variables::Text && it.get (text) > 0)
                texts.add (text);
            else
            {
                const auto* before = it.cur;
                it.skip();
                if (it.cur == before)
                    break; // a tag the stream does not know
            }
        }
        EXPECT_TRUE (texts.contains ("g")) << texts.joinIntoString (", ");
        EXPECT_TRUE (texts.contains ("n")) << texts.joinIntoString (", ");
        // A local full of tables leaves room for the locals after it.
        EXPECT_TRUE (texts.contains ("settings")) << texts.joinIntoString (", ");
        EXPECT_TRUE (texts.contains ("level")) << texts.joinIntoString (", ");

        // Resume: the breakpoint goes off, the stopped call finishes, and blocks go through the
        // debug host again.
        debugger.removeBreakpoint ({ juce::File (VEMO_GAIN_SOURCE), breakpointLine });
        debugger.resume();
        // The late reply can be heard before the driver's word that the program goes on has been
        // read, so the flags are awaited first.
        ASSERT_TRUE (pollUntil (debugger, [&] { return (state->getFlags() & (Flag::stopped | Flag::paused)) == 0; }))
            << console;
        ASSERT_TRUE (pollUntil (debugger,
                                [&]
                                {
                                    Block next (*effect);
                                    next.thread.join();
                                    return next.isHalved();
                                }))
            << console;

        // Further blocks go through the debug host sample for sample, and the breakpoint can
        // come back while the program runs.
        {
            Block second (*effect, 20000);
            ASSERT_TRUE (pollUntil (debugger, [&] { return second.done.load(); })) << console;
            second.thread.join();
            EXPECT_TRUE (second.isHalved()) << "a block longer than the shared records";
        }
        debugger.addBreakpoint ({ juce::File (VEMO_GAIN_SOURCE), breakpointLine });
        ASSERT_TRUE (pollUntil (debugger, [&] { return console.contains ("1 breakpoints enabled."); })) << console;
        {
            Block third (*effect);
            ASSERT_TRUE (pollUntil (debugger, [&] { return (state->getFlags() & Flag::paused) != 0; })) << console;
            debugger.resume();
            ASSERT_TRUE (pollUntil (debugger, [&] { return third.done.load(); })) << console;
        }

        // Stop: detach, quit, and the run ends cleanly.
        EXPECT_TRUE (debugger.stop());
        EXPECT_FALSE (effect->isLinked());
        ASSERT_TRUE (pollUntil (debugger, [&] { return finished; })) << console;
        EXPECT_FALSE (debugger.hasFailed()) << console;
        EXPECT_FALSE (debugger.stop());
    }
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    EXPECT_EQ (Leftovers::childProcessCount(), 0);
}

TEST_F (DebuggerTest, ACrashInTheMiniPluginIsAnExceptionAndTheHostLivesOn)
{
    {
        Code::Template<5> project (IPlugin::Effect, nullptr);
        openGain (project, false);
        TestHost host (plugins.getFile());
        auto* effect = host.getProcessor()->getEffect();

        Code::Debugger debugger (project, Code::ModeBit::debug, &host);
        auto* state = debugger.getState();
        ASSERT_NE (state, nullptr);
        ASSERT_TRUE (startUp (debugger)) << console;

        // A control above 1 makes the fixture write through a null pointer on its next block.
        effect->onControl (0, 2.0f);
        Block block (*effect);
        ASSERT_TRUE (pollUntil (debugger, [&] { return (state->getFlags() & Flag::exception) != 0; })) << console;
        EXPECT_EQ (debugger.getStatus(), "Debugging exception.");
        EXPECT_TRUE (console.contains ("stop reason = Exception")) << console;

        // Stopping detaches: the waiting block gives up and the run ends.
        EXPECT_TRUE (debugger.stop());
        ASSERT_TRUE (pollUntil (debugger, [&] { return block.done.load() && finished; })) << console;
    }
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty());
    EXPECT_EQ (Leftovers::childProcessCount(), 0);
}

TEST_F (DebuggerTest, AKilledDebuggerEndsTheRunAsFailedAndTakesItsProgramAlong)
{
    {
        Code::Template<5> project (IPlugin::Effect, nullptr);
        openGain (project, false);
        TestHost host (plugins.getFile());

        Code::Debugger debugger (project, Code::ModeBit::debug, &host);
        ASSERT_TRUE (startUp (debugger)) << console;
        const auto library = plugins.getFile().getChildFile ("Gain.dylib").getFullPathName();
        const auto running = processesMentioning (library);
        ASSERT_GE (running.size(), 2) << "the debugger program and the debug host";

        for (int pid : running)
            if (processesMentioning ("vorla-debugger").contains (pid))
                ::kill (pid, SIGKILL);
        ASSERT_TRUE (pollUntil (debugger, [&] { return finished; })) << console;
        EXPECT_TRUE (debugger.hasFailed());
        EXPECT_TRUE (debugger.getStatus().endsWith (" failed.")) << debugger.getStatus();
        EXPECT_TRUE (console.contains ("The debugger ended unexpectedly")) << console;
        EXPECT_TRUE (eventually ([&] { return processesMentioning (library).isEmpty(); }));
    }
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty());
    EXPECT_EQ (Leftovers::childProcessCount(), 0);
}

TEST_F (DebuggerTest, QuitOnTheConsoleEndsTheRun)
{
    {
        Code::Template<5> project (IPlugin::Effect, nullptr);
        openGain (project, false);
        TestHost host (plugins.getFile());

        Code::Debugger debugger (project, Code::ModeBit::debug, &host);
        ASSERT_TRUE (startUp (debugger)) << console;

        // "process kill" then "quit" typed on the console end the program, and with it the run.
        debugger.input ("process kill\n");
        debugger.input ("quit");
        ASSERT_TRUE (pollUntil (debugger, [&] { return finished; })) << console;
        EXPECT_FALSE (debugger.isBusy());
    }
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty());
    EXPECT_EQ (Leftovers::childProcessCount(), 0);
}

/** The front end against a stand-in debugger program that only records what it is sent. */
class DebuggerProtocolTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        const auto helpers = bundle().getChildFile ("Contents/Helpers");
        helpers.createDirectory();
        const auto program = helpers.getChildFile ("vorla-debugger");
        program.replaceWithText ("#!/bin/sh\nexec cat > \"$(dirname \"$0\")/commands.txt\"\n", false, false, "\n");
        program.setExecutePermission (true);
    }

    juce::String commands() const { return bundle().getChildFile ("Contents/Helpers/commands.txt").loadFileAsString(); }

    /** Runs the debugger to its hold, with the stand-in started. */
    void startUp (Code::Debugger& debugger)
    {
        ASSERT_TRUE (eventually (
            [&]
            {
                debugger.run();
                return debugger.getTask() == 3;
            }));
    }
};

TEST_F (DebuggerProtocolTest, OutputLinesDriveTheFlagsAndTheLocation)
{
    Code::Template<5> project (IPlugin::Effect, nullptr);
    project.name = "Gain";
    TestHost host (plugins.getFile());
    Code::Debugger debugger (project, Code::ModeBit::debug, &host);
    auto* state = debugger.getState();
    ASSERT_NE (state, nullptr);
    startUp (debugger);

    debugger.handleOutput ("Debugging: /x/Gain.dylib\n");
    EXPECT_EQ (state->getFlags() & Flag::initialising, 0);

    debugger.handleOutput ("(lldb) Process 4711 stopped\n"
                           "Process 4711 stopped\n"
                           "* thread #1, stop reason = breakpoint 1.1\n"
                           "    frame #0: Gain.dylib`effectProcess at Gain.k:14:7\n");
    EXPECT_EQ (state->getFlags() & (Flag::stopped | Flag::paused), Flag::stopped | Flag::paused);
    EXPECT_EQ (debugger.getStatus(), "Debugging paused.");
    Code::Location at;
    EXPECT_TRUE (debugger.getLocation (at));
    EXPECT_EQ (at.file, "Gain.k");
    EXPECT_EQ (at.line, 14);
    EXPECT_EQ (at.column, 7);

    debugger.handleOutput ("Process 4711 resuming\n");
    EXPECT_EQ (state->getFlags() & (Flag::stopped | Flag::paused), 0);

    // A frame line whose file holds a space or a colon does not match: the location stays.
    for (auto frame : { "    frame #0: lib`f at My File.k:3:1", "    frame #0: lib`f at C:Gain.k:3:1x" })
    {
        debugger.handleOutput (juce::String ("Process 4711 stopped\n* thread #1, stop reason = signal\n") + frame
                               + "\n");
        Code::Location now;
        debugger.getLocation (now);
        EXPECT_EQ (now.line, 14) << frame;
        EXPECT_EQ (state->getFlags() & Flag::paused, 0);
        debugger.handleOutput ("Process 4711 resuming\n");
    }

    debugger.handleOutput ("Process 4711 stopped\n* thread #1, stop reason = Exception (SIGSEGV)\n"
                           "    frame #0: lib`f at Gain.k:20:3\n");
    EXPECT_EQ (debugger.getStatus(), "Debugging exception.");
    debugger.handleOutput ("Process 4711 resuming\n");

    // Lines end at CR, LF, CR LF or LF LF, so a doubled line feed leaves no empty line between
    // the stop and its thread and frame lines.
    debugger.handleOutput ("Process 4711 stopped\n\n* thread #1, stop reason = breakpoint 2.1\n\n"
                           "    frame #0: Gain.dylib`effectProcess at Gain.k:30:2\r\n");
    EXPECT_EQ (state->getFlags() & (Flag::stopped | Flag::paused), Flag::stopped | Flag::paused);
    EXPECT_TRUE (debugger.getLocation (at));
    EXPECT_EQ (at.line, 30);
    EXPECT_EQ (at.column, 2);

    debugger.stop();
}

TEST_F (DebuggerProtocolTest, CommandsAreSentAsTheDebuggerProgramNumbersThem)
{
    Code::Template<5> project (IPlugin::Effect, nullptr);
    project.name = "Gain";
    TestHost host (plugins.getFile());
    Code::Debugger debugger (project, Code::ModeBit::debug, &host);
    EXPECT_FALSE (debugger.stop()) << "before the first step";
    startUp (debugger);

    const juce::File file ("/work/x/Gain.k");
    debugger.addBreakpoint ({ file, 10 });
    debugger.addBreakpoint ({ file, 20 });
    debugger.removeBreakpoint ({ file, 10 });
    debugger.addBreakpoint ({ file, 10 });
    debugger.input ("frame variable\n");
    debugger.input ("bt");
    debugger.handleOutput ("Process 1 stopped\n");
    debugger.resume();

    const juce::String expected = "process launch\r\n"
                                  "breakpoint set -f Gain.k -l 10\r\n"
                                  "breakpoint set -f Gain.k -l 20\r\n"
                                  "breakpoint disable 1\r\n"
                                  "breakpoint enable 1\r\n"
                                  "frame variable\n"
                                  "bt\r\n"
                                  "frame dump\r\n"
                                  "thread continue\r\n";
    EXPECT_TRUE (eventually ([&] { return commands() == expected; })) << commands();

    EXPECT_TRUE (debugger.stop());
    EXPECT_TRUE (eventually ([&] { return debugger.run(); }));
    EXPECT_FALSE (debugger.stop()) << "after the last step";
    // The stand-in writes what it reads as it reads it, which may be after the run has ended.
    EXPECT_TRUE (eventually ([&] { return commands().endsWith ("process kill\r\nquit\r\n"); })) << commands();
}

/** The synth's notes through the debug host sound exactly as they do in the process. */
TEST_F (DebuggerTest, ASynthSoundsTheSameThroughTheDebugHost)
{
    ASSERT_TRUE (juce::File (VEMO_PLUGINS_DIR)
                     .getChildFile ("MySynth.dylib")
                     .copyFileTo (plugins.getFile().getChildFile ("MySynth.dylib")));

    const auto render = [] (PluginAudioProcessor& processor)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (3, 512);
        for (int block = 0; block < 24; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 17);
            if (block == 2)
                midi.addEvent (juce::MidiMessage::noteOn (1, 76, 0.5f), 300);
            if (block == 12)
                midi.addEvent (juce::MidiMessage::noteOff (1, 69), 5);
            buffer.clear();
            processor.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
            out.insert (out.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 512);
        }
        return out;
    };

    std::vector<float> inProcess, throughHost;
    {
        TestHost host (plugins.getFile(), IPlugin::Synth);
        inProcess = render (*host.getProcessor());
    }
    {
        Code::Template<5> project (IPlugin::Synth, nullptr);
        project.name = "MySynth";
        TestHost host (plugins.getFile(), IPlugin::Synth);
        host.getProcessor()->setRateAndBufferSizeDetails (48000.0, 512);
        Code::Debugger debugger (project, Code::ModeBit::debug, &host);
        ASSERT_TRUE (startUp (debugger)) << console;
        ASSERT_TRUE (host.getProcessor()->getSynth()->isLinked());
        throughHost = render (*host.getProcessor());
        EXPECT_TRUE (debugger.stop());
        ASSERT_TRUE (pollUntil (debugger, [&] { return finished; })) << console;
    }

    ASSERT_EQ (inProcess.size(), throughHost.size());
    const float loudest = *std::max_element (inProcess.begin(), inProcess.end());
    EXPECT_GT (loudest, 0.01f) << "the notes sound";
    const auto firstDifference = std::mismatch (inProcess.begin(), inProcess.end(), throughHost.begin());
    EXPECT_TRUE (firstDifference.first == inProcess.end())
        << "first difference at sample " << (firstDifference.first - inProcess.begin()) << " of " << inProcess.size()
        << ": " << *firstDifference.first << " against " << *firstDifference.second;
}

/** One block through the processor on a thread of its own, as a host's audio thread runs it. The
    host's input is a sine; the synth hears only its voices. */
struct ProcessorBlock
{
    explicit ProcessorBlock (PluginAudioProcessor& processor)
        : buffer (3, samples)
        , synth (processor.getSynth() != nullptr)
    {
        buffer.clear();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, std::sin ((float) (i + c) * 0.1f));
        in = buffer;
        std::thread audio (
            [this, &processor]
            {
                juce::MidiBuffer midi;
                processor.processBlock (buffer, midi);
            });
        audio.join();
    }

    /** The block went by the mini plugin: the input passed through, or, from a synth stopped at
        the breakpoint, silence. */
    bool passedBy() const
    {
        bool through = true, silent = synth;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
            {
                through = through && buffer.getSample (c, i) == in.getSample (c, i);
                silent = silent && buffer.getSample (c, i) == 0.0f;
            }
        return through || silent;
    }

    /** Whether the block is what the mini plugin makes at this level: input · level + level. */
    bool heard (float level) const
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
            {
                const float input = synth ? 0.0f : in.getSample (c, i);
                if (std::abs (buffer.getSample (c, i) - (input * level + level)) > 1.0e-6f)
                    return false;
            }
        return true;
    }

    static constexpr int samples = 256;
    juce::AudioBuffer<float> buffer, in;
    bool synth;
};

class DebuggerCallsTest : public DebuggerTest, public testing::WithParamInterface<IPlugin::Type>
{
};

/** The window's calls made while the program stands at a breakpoint reach the mini plugin when it
    resumes, each once and in order, and the reply that comes late is not lost. */
TEST_P (DebuggerCallsTest, CallsMadeWhilePausedReachTheMiniPluginOnceAndInOrderWhenItResumes)
{
    const bool synth = GetParam() == IPlugin::Synth;
    const juce::String name = synth ? "CallsSynth" : "CallsEffect";
    ASSERT_TRUE (juce::File (VEMO_CALLS_FIXTURES)
                     .getChildFile (name + ".dylib")
                     .copyFileTo (plugins.getFile().getChildFile (name + ".dylib")));
    {
        Code::Template<5> project (GetParam(), nullptr);
        openFixture (project, name, VEMO_CALLS_SOURCE, true);
        TestHost host (plugins.getFile(), GetParam());
        auto& processor = *host.getProcessor();
        processor.setRateAndBufferSizeDetails (48000.0, ProcessorBlock::samples);
        processor.prepareToPlay (48000.0, ProcessorBlock::samples);
        ASSERT_TRUE (processor.loadMiniPlugin (name.toRawUTF8(), true));

        Code::Debugger debugger (project, Code::ModeBit::debug, &host);
        auto* state = debugger.getState();
        ASSERT_NE (state, nullptr);
        ASSERT_TRUE (startUp (debugger)) << console;

        // The first block stops at the breakpoint and passes by; so do the blocks after it.
        EXPECT_TRUE (ProcessorBlock (processor).passedBy());
        ASSERT_TRUE (pollUntil (debugger, [&] { return (state->getFlags() & Flag::paused) != 0; })) << console;

        // Meanwhile the window turns the dial, chooses the preset "Loud" and turns the dial again.
        processor.setParameter (0, 0.25f);
        processor.onParameter (0, 0.25f);
        processor.setCurrentProgram (1);
        processor.setParameter (0, 0.6f);
        processor.onParameter (0, 0.6f);
        EXPECT_TRUE (ProcessorBlock (processor).passedBy());

        debugger.removeBreakpoint ({ juce::File (VEMO_CALLS_SOURCE), breakpointLine });
        debugger.resume();
        // Until the driver's word that the program goes on has been read, blocks make no request
        // and would carry none of the calls; so no block runs before it.
        ASSERT_TRUE (pollUntil (debugger, [&] { return (state->getFlags() & (Flag::stopped | Flag::paused)) == 0; }))
            << console;

        // The first block that is not passed by takes the late reply: the effect plays what the
        // stopped call made (the synth starts its voices afresh after a pause, so its late block
        // is silent), and the dial keeps the value that the window gave it while paused.
        std::unique_ptr<ProcessorBlock> late;
        ASSERT_TRUE (pollUntil (debugger,
                                [&]
                                {
                                    late = std::make_unique<ProcessorBlock> (processor);
                                    return !late->passedBy();
                                }))
            << console;
        if (!synth)
        {
            EXPECT_TRUE (late->heard (0.5f)) << "the late reply's audio";
        }
        EXPECT_EQ (processor.getParameter (0), 0.6f);

        // The next block carries the window's calls to the mini plugin: each once, in order.
        EXPECT_TRUE (ProcessorBlock (processor).heard (0.6f));
        std::vector<float> calls;
        for (int meter = 1; meter <= 8; ++meter)
            calls.push_back (processor.getParameter (meter));
        EXPECT_EQ (calls, (std::vector<float>{ 1025.0f, -2.0f, 1060.0f, 0, 0, 0, 0, 0 }));

        EXPECT_TRUE (debugger.stop());
        ASSERT_TRUE (pollUntil (debugger, [&] { return finished; })) << console;
    }
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    EXPECT_EQ (Leftovers::childProcessCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (Builds, DebuggerCallsTest, testing::Values (IPlugin::Effect, IPlugin::Synth),
                          [] (const auto& info) { return info.param == IPlugin::Synth ? "Synth" : "Effect"; });
