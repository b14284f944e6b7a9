// The debugger program that the studio starts: it runs the debug host under liblldb and speaks
// a line protocol on its standard input and output. Lines it reads are debugger commands, and
// it answers in the debugger's own words, which the studio parses: "Process N stopped" with the
// thread and frame lines after it, "Process N resuming", and any command's output.
//
// Command line: vorla-debugger [--state <name>] <debug host> <arguments for the debug host...>
// The shared debug state's name goes to the debug host in its environment.

#include "FrameDump.h"
#include "engine/debug/DebugState.h"
#include "platform/SharedBlock.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace
{
/** The debug host raises this once it is ready for its first call, so that breakpoints the
    studio sent right after start-up are in place before any of the mini plugin's code runs. */
constexpr int readySignal = SIGUSR2;

class Driver
{
public:
    Driver (const char* host, std::vector<const char*> hostArguments, std::string sharedStateName)
        : arguments (std::move (hostArguments))
        , stateName (std::move (sharedStateName))
    {
        if (block.open (stateName, sizeof (Debug::State)))
        {
            state = static_cast<Debug::State*> (block.data());
            state->extension.holder = static_cast<int32_t> (::getpid());
        }
        debugger = lldb::SBDebugger::Create (false);
        debugger.SetAsync (true);
        target = debugger.CreateTarget (host);
        interpreter = debugger.GetCommandInterpreter();
    }

    ~Driver()
    {
        hold (Debug::State::Hold::none);
        if (process.IsValid() && process.GetState() != lldb::eStateExited)
        {
            // A program held stopped would outlive a kill that waits for it to run; this one
            // reaches it whatever its state.
            const auto pid = static_cast<pid_t> (process.GetProcessID());
            process.Kill();
            if (pid > 0)
                ::kill (pid, SIGKILL);
        }
        lldb::SBDebugger::Destroy (debugger);
    }

    /** Runs until "quit" or until the studio closes our input. */
    int run()
    {
        std::string pending;
        while (!quitting)
        {
            pollfd input{ STDIN_FILENO, POLLIN, 0 };
            if (::poll (&input, 1, 20) > 0)
            {
                char chunk[4096];
                const ssize_t n = ::read (STDIN_FILENO, chunk, sizeof (chunk));
                if (n <= 0)
                    break; // the studio has gone: end the program we run, then ourselves
                pending.append (chunk, static_cast<size_t> (n));
                handleLines (pending);
            }
            handleEvents();
        }
        return 0;
    }

private:
    void handleLines (std::string& pending)
    {
        for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
        {
            std::string line = pending.substr (0, end);
            pending.erase (0, end + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (!line.empty())
                command (line);
        }
    }

    void command (const std::string& line)
    {
        if (line == "process launch")
            launch();
        else if (line == "frame dump")
            frameDump();
        else if (line == "quit")
            quitting = true;
        else if (process.IsValid() && process.GetState() == lldb::eStateRunning)
            interpretWhileRunning (line);
        else
            interpret (line);
    }

    /** A command such as setting a breakpoint cannot reach a running program: halt it, run the
        command, and go on without a word, unless it was stopping for a reason of its own. */
    void interpretWhileRunning (const std::string& line)
    {
        hold (Debug::State::Hold::briefly);
        process.Stop();
        lldb::SBEvent event;
        for (int attempts = 0; attempts < 50; ++attempts)
        {
            if (!debugger.GetListener().WaitForEvent (1, event) || !lldb::SBProcess::EventIsProcessEvent (event))
                continue;
            const auto state = lldb::SBProcess::GetStateFromEvent (event);
            if (state == lldb::eStateStopped && !lldb::SBProcess::GetRestartedFromEvent (event))
                break;
            if (state == lldb::eStateExited || state == lldb::eStateCrashed || state == lldb::eStateDetached)
            {
                hold (Debug::State::Hold::none);
                interpret (line);
                return;
            }
        }
        interpret (line);
        if (process.GetState() != lldb::eStateStopped)
        {
            hold (Debug::State::Hold::none);
            return;
        }

        auto thread = stoppingThread();
        const auto reason = thread.GetStopReason();
        const bool interruptOnly = reason == lldb::eStopReasonNone || reason == lldb::eStopReasonInvalid
                                   || (reason == lldb::eStopReasonSignal
                                       && thread.GetStopReasonDataAtIndex (0) == static_cast<uint64_t> (SIGSTOP));
        if (interruptOnly)
            carryOn();
        else
            stoppedEvent();
    }

    /** Tells the plug-in whether and how we hold the program, before it can wonder why the reply
        to its call is late. */
    void hold (Debug::State::Hold how)
    {
        if (state != nullptr)
            state->setHold (how);
    }

    void carryOn()
    {
        hold (Debug::State::Hold::none);
        process.Continue();
    }

    void launch()
    {
        lldb::SBLaunchInfo info (arguments.data());
        info.AddOpenFileAction (STDIN_FILENO, "/dev/null", true, false);
        info.AddDuplicateFileAction (STDOUT_FILENO, STDOUT_FILENO);
        info.AddDuplicateFileAction (STDERR_FILENO, STDERR_FILENO);
        // The debug host watches for us, so that it never outlives a debugger that was killed.
        const std::string watch = "VORLA_DEBUGGER_PID=" + std::to_string (::getpid());
        const std::string shared = "VORLA_DEBUG_STATE=" + stateName;
        const char* environment[] = { watch.c_str(), shared.c_str(), nullptr };
        info.SetEnvironmentEntries (environment, true);
        lldb::SBError error;
        process = target.Launch (info, error);
        if (error.Fail())
        {
            say ("error: " + std::string (error.GetCString() != nullptr ? error.GetCString() : "launch failed"));
            return;
        }
        auto signals = process.GetUnixSignals();
        signals.SetShouldStop (readySignal, true);
        signals.SetShouldNotify (readySignal, false);
        signals.SetShouldSuppress (readySignal, true);
    }

    void interpret (const std::string& line)
    {
        // Enabling and disabling by number go straight to the target and its locations, so that
        // a site disabled while the program stood on it is planted again.
        int number = 0;
        char verb[16] = {};
        if (std::sscanf (line.c_str(), "breakpoint %15s %d", verb, &number) == 2
            && (std::strcmp (verb, "enable") == 0 || std::strcmp (verb, "disable") == 0))
        {
            auto breakpoint = target.FindBreakpointByID (static_cast<lldb::break_id_t> (number));
            if (breakpoint.IsValid())
            {
                const bool enable = std::strcmp (verb, "enable") == 0;
                breakpoint.SetEnabled (enable);
                for (uint32_t i = 0; i < breakpoint.GetNumLocations(); ++i)
                    breakpoint.GetLocationAtIndex (i).SetEnabled (enable);
                say (std::string ("1 breakpoints ") + (enable ? "enabled." : "disabled."));
                return;
            }
        }

        lldb::SBCommandReturnObject result;
        interpreter.HandleCommand (line.c_str(), result);
        if (result.GetOutputSize() > 0)
            print (result.GetOutput());
        if (result.GetErrorSize() > 0)
            print (result.GetError());
    }

    /** Writes the selected frame's variables into the shared state and says they are ready. */
    void frameDump()
    {
        if (state == nullptr)
        {
            say ("error: no debug state to dump into");
            return;
        }
        FrameDump dump (state->variables);
        dump.write (process.GetSelectedThread().GetSelectedFrame());
        state->setFlags (Debug::State::variablesReady);
    }

    void handleEvents()
    {
        lldb::SBEvent event;
        while (debugger.GetListener().GetNextEvent (event))
        {
            if (!lldb::SBProcess::EventIsProcessEvent (event))
                continue;
            if (lldb::SBProcess::GetRestartedFromEvent (event))
                continue;
            switch (lldb::SBProcess::GetStateFromEvent (event))
            {
                case lldb::eStateStopped: stoppedEvent(); break;
                case lldb::eStateRunning:
                    hold (Debug::State::Hold::none);
                    say ("Process " + pid() + " resuming");
                    break;
                case lldb::eStateExited:
                    hold (Debug::State::Hold::none);
                    say ("Process " + pid() + " exited with status = " + std::to_string (process.GetExitStatus()));
                    break;
                case lldb::eStateCrashed: say ("Process " + pid() + " crashed"); break;
                default: break;
            }
            drainProcessOutput();
        }
    }

    void stoppedEvent()
    {
        auto thread = stoppingThread();
        if (thread.GetStopReason() == lldb::eStopReasonSignal
            && thread.GetStopReasonDataAtIndex (0) == static_cast<uint64_t> (readySignal))
        {
            hold (Debug::State::Hold::briefly);
            // The debug host is ready: apply what the studio has sent so far, then go on quietly.
            std::string pending;
            char chunk[4096];
            pollfd input{ STDIN_FILENO, POLLIN, 0 };
            while (::poll (&input, 1, 0) > 0)
            {
                const ssize_t n = ::read (STDIN_FILENO, chunk, sizeof (chunk));
                if (n <= 0)
                    break;
                pending.append (chunk, static_cast<size_t> (n));
            }
            handleLines (pending);
            carryOn();
            return;
        }

        hold (Debug::State::Hold::stopped);
        process.SetSelectedThread (thread);
        // One write for the three lines: the studio reads what has arrived at each poll and
        // takes the two lines after a stop only from the same read.
        say ("Process " + pid() + " stopped\n* thread #" + std::to_string (thread.GetIndexID())
             + ", stop reason = " + stopReason (thread) + "\n    frame #0: " + frameText (thread.GetFrameAtIndex (0)));
    }

    lldb::SBThread stoppingThread()
    {
        for (uint32_t i = 0; i < process.GetNumThreads(); ++i)
        {
            auto t = process.GetThreadAtIndex (i);
            const auto reason = t.GetStopReason();
            if (reason != lldb::eStopReasonNone && reason != lldb::eStopReasonInvalid)
                return t;
        }
        return process.GetSelectedThread();
    }

    /** The studio tells a breakpoint from a crash by these words: a fault in the mini plugin is
        an "Exception", whatever signal brought it. */
    static std::string stopReason (lldb::SBThread thread)
    {
        char description[256] = {};
        thread.GetStopDescription (description, sizeof (description));
        switch (thread.GetStopReason())
        {
            case lldb::eStopReasonBreakpoint: return description[0] != 0 ? description : "breakpoint";
            case lldb::eStopReasonSignal:
            case lldb::eStopReasonException: return "Exception (" + std::string (description) + ")";
            default: return description[0] != 0 ? description : "signal";
        }
    }

    static std::string frameText (lldb::SBFrame frame)
    {
        std::string text = frame.GetModule().GetFileSpec().GetFilename() != nullptr
                               ? std::string (frame.GetModule().GetFileSpec().GetFilename()) + "`"
                               : std::string();
        text += frame.GetDisplayFunctionName() != nullptr ? frame.GetDisplayFunctionName() : "??";
        auto line = frame.GetLineEntry();
        if (line.IsValid() && line.GetFileSpec().GetFilename() != nullptr)
            text += " at " + std::string (line.GetFileSpec().GetFilename()) + ":" + std::to_string (line.GetLine())
                    + ":" + std::to_string (line.GetColumn());
        return text;
    }

    void drainProcessOutput()
    {
        char buffer[1024];
        for (size_t n; (n = process.GetSTDOUT (buffer, sizeof (buffer))) > 0;)
            std::fwrite (buffer, 1, n, stdout);
        std::fflush (stdout);
    }

    std::string pid() { return std::to_string (process.GetProcessID()); }

    static void print (const char* text)
    {
        std::fputs (text, stdout);
        std::fflush (stdout);
    }

    static void say (const std::string& line) { print ((line + "\n").c_str()); }

    lldb::SBDebugger debugger;
    lldb::SBTarget target;
    lldb::SBProcess process;
    lldb::SBCommandInterpreter interpreter{ nullptr };
    std::vector<const char*> arguments;
    std::string stateName;
    Platform::SharedBlock block;
    Debug::State* state = nullptr;
    bool quitting = false;
};

/** liblldb finds its server and its scripting support through these. */
void setUpEnvironment()
{
    ::setenv ("LLDB_DEBUGSERVER_PATH", VEMO_LLDB_SERVER, 0);
    ::setenv ("PYTHONPATH", VEMO_LLDB_PYTHONPATH, 0);
    ::setenv ("PYTHONHOME", "/usr", 0);
}
} // namespace

int main (int argc, char** argv)
{
    std::string stateName = Debug::stateName;
    int first = 1;
    if (argc > 2 && std::strcmp (argv[1], "--state") == 0)
    {
        stateName = argv[2];
        first = 3;
    }
    if (argc <= first)
    {
        std::fprintf (stderr, "usage: %s [--state <name>] <debug host> [arguments...]\n", argv[0]);
        return 2;
    }

    // Should the studio's process die, we die with it and take the debugged program along.
    ::prctl (PR_SET_PDEATHSIG, SIGTERM);
    std::signal (SIGTERM, [] (int) { std::exit (1); });
    std::signal (SIGPIPE, SIG_IGN);

    setUpEnvironment();
    lldb::SBDebugger::Initialize();
    int result = 0;
    {
        std::vector<const char*> hostArguments (argv + first + 1, argv + argc);
        hostArguments.push_back (nullptr);
        Driver driver (argv[first], hostArguments, stateName);
        result = driver.run();
    }
    lldb::SBDebugger::Terminate();
    return result;
}
