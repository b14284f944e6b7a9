#include "studio/debugger/Debugger.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "platform/DebuggerCommand.h"
#include "platform/PluginBundle.h"
#include "studio/debugger/DebuggerTool.h"
#include "studio/pane/Lines.h"
#include "studio/projects/BundleIdentifier.h"

#include <cstdio>
#include <regex>

namespace Code
{
namespace
{
    using Flag = Debug::State::Flag;

    template <typename Step>
    Builder::Task makeTask (const char* message, Step step)
    {
        return { message, static_cast<void (Builder::*)()> (step) };
    }
} // namespace

Debugger::Debugger (Template<5>& p, int m, Host* h)
    : Builder (p, m, h)
{
    tasks = { makeTask ("Initialising...", &Debugger::init), makeTask ("Starting...", &Debugger::start),
              makeTask ("Attaching...", &Debugger::attach),  makeTask ("Debugging...", &Debugger::debugging),
              makeTask ("Detaching...", &Debugger::detach),  makeTask ("Stopping...", &Debugger::quit) };
    location.clear();
    project.updateBreakpoints();

    // Until the debug host serves the link, the build runs nowhere: not yet there, and no more
    // in the host, where a fault would take the host down before the debugger could see it.
    auto* processor = host != nullptr ? host->getProcessor() : nullptr;
    if (processor != nullptr)
        processor->setDebuggerOnly (true);

    if (sharedMemory.create())
    {
        sharedMemory.state->flags = Flag::initialising;
        // The debug host creates its mini plugin at the rate the plug-in runs at.
        sharedMemory.state->extension.sampleRate =
            processor != nullptr && processor->getSampleRate() > 0 ? (float) processor->getSampleRate() : 44100.0f;
    }
}

Debugger::~Debugger()
{
    detach();
    // The debugger program goes before the shared state it serves.
    tool.reset();
}

Debugger::Tool* Debugger::getTool() const noexcept { return static_cast<Tool*> (tool.get()); }

void Debugger::send (const juce::String& command)
{
    if (auto* t = getTool())
        t->send (command);
}

void Debugger::init()
{
    const auto library = pluginFolder.getChildFile (project.name + ".dylib");
    const juce::StringArray arguments{ compiler, "-lldb", compiler, "--", "-host", library.getFullPathName() };
    const auto bundle = PluginBundle::find (bundleIdentifier (project.type));
    tool.reset();
    const auto command = Platform::debuggerCommand (arguments, bundle, sharedMemory.name);
    tool = std::make_unique<Tool> (command, pluginFolder);
    // The steps go on without it; the console says why nothing answers.
    if (!tool->hasStarted())
        output << "The debugger " << command[0] << " could not be started.\n";
}

void Debugger::start() { send ("process launch\r\n"); }

Debug::Instance* Debugger::findLink() const
{
    auto* processor = host != nullptr ? host->getProcessor() : nullptr;
    if (processor == nullptr)
        return nullptr;
    if (auto* effect = processor->getEffect())
        return effect;
    return processor->getSynth();
}

void Debugger::attach()
{
    if (auto* link = findLink())
        link->setDebug (&sharedMemory);
    handOver();
}

void Debugger::handOver()
{
    auto* link = findLink();
    if (link == nullptr)
        return;
    // Without a shared state no debug host can start: the plug-in object plays as unlinked.
    auto* state = sharedMemory.state;
    if (state != nullptr && (link->getDebugState() != state || (state->getFlags() & Flag::initialising) != 0))
        return;
    // The debug host has started and the plug-in object is linked to it: the calls go there now.
    host->getProcessor()->setDebuggerOnly (false);
}

void Debugger::debugging()
{
    if (auto* t = getTool(); t != nullptr && t->isRunning())
        pause.hold = 1;
}

void Debugger::detach()
{
    auto* link = findLink();
    if (link == nullptr)
        return;
    bool faulted = false;
    if (auto* state = link->getDebugState())
    {
        state->setFlags (Flag::detached);
        faulted = (state->getFlags() & Flag::exception) != 0;
    }
    link->setDebug (nullptr);
    // The calls come back to the plug-in object. A build that faulted under the debugger would
    // fault in the host too: it waits, unrun, for the studio to unload it when the session has
    // ended. Any other build plays on unlinked, also one that the debug host never took over.
    host->getProcessor()->setDebuggerOnly (faulted);
}

void Debugger::quit() { send ("process kill\r\nquit\r\n"); }

bool Debugger::isBusy() const
{
    if (failed || task == (int) tasks.size())
        return false;
    auto* t = getTool();
    const bool running = t != nullptr && t->isRunning();
    // The program's end ends the hold: "quit" typed on the console stops debugging.
    if ((pause.hold == 1 && running) || pause.isTimerRunning())
        return true;
    if (!running)
        return false;
    return !t->isIdle();
}

bool Debugger::run()
{
    if (auto* t = getTool(); t != nullptr && t->getOutput (output))
        handleOutput (output);

    if (isBusy())
        return false;

    if (auto* t = getTool(); t != nullptr && !t->isRunning())
    {
        if (t->getExitCode() != 0)
            fail ("The debugger ended unexpectedly; debugging stopped.");
        tool.reset();
    }
    if (pause.hold == 1 && tool == nullptr)
        pause.hold = 0;

    if (failed)
        return true;
    if (task == (int) tasks.size())
        return true;

    // Without its program, the hold has nothing to wait for: detach and finish.
    if (task == 3 && tool == nullptr)
        pause.hold = 0;

    ++task;
    if (task < (int) tasks.size())
    {
        (this->*tasks[(size_t) task].step)();
        if (failed)
            return true;
    }
    return task == (int) tasks.size();
}

juce::String Debugger::getStatus()
{
    if (auto* state = sharedMemory.state)
    {
        const int flags = state->getFlags();
        if ((flags & Flag::paused) != 0)
            return "Debugging paused.";
        if ((flags & Flag::exception) != 0)
            return "Debugging exception.";
        if ((flags & Flag::stopped) != 0)
            return "Debugging stopped.";
    }
    return Builder::getStatus();
}

void Debugger::clearVariables()
{
    if (auto* state = sharedMemory.state)
        state->variables.clear();
}

void Debugger::handleOutput (const juce::String& text)
{
    const Lines lines (text, true);
    static const std::regex at (R"(\s+at\s+([^\s:]+):(\d+):(\d+))");

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i].text;
        if (line.startsWith ("(lldb)"))
            continue;

        if (line.startsWith ("Debugging: "))
        {
            // The debugger program and the debug host have both opened the shared state by now.
            sharedMemory.removeNames();
            for (const auto& b : project.breakpoints)
                addBreakpoint (b);
            if (auto* state = sharedMemory.state)
                state->clearFlags (Flag::initialising);
            handOver();
            continue;
        }

        int pid = 0;
        char word[32] = {};
        if (std::sscanf (line.toRawUTF8(), "Process %d %31s", &pid, word) != 2)
            continue;

        const juce::String w (word);
        if (w == "stopped")
        {
            auto* state = sharedMemory.state;
            clearVariables();
            send ("frame dump\r\n");
            if (state != nullptr)
                state->setFlags (Flag::stopped);
            if (i + 1 < lines.size())
            {
                const auto& threadLine = lines[i + 1].text;
                if (i + 2 < lines.size())
                {
                    const auto& frameLine = lines[i + 2].text;
                    const int from = frameLine.indexOf (" at ");
                    if (from >= 0)
                    {
                        const std::string tail = frameLine.substring (from).toStdString();
                        std::smatch match;
                        if (std::regex_search (tail, match, at) && match.size() == 4)
                        {
                            location.file = juce::String::fromUTF8 (match[1].str().c_str());
                            location.line = juce::String (match[2].str()).getIntValue();
                            location.column = juce::String (match[3].str()).getIntValue();
                        }
                    }
                }
                if (state != nullptr)
                {
                    if (threadLine.contains ("stop reason = breakpoint"))
                        state->setFlags (Flag::paused);
                    else if (threadLine.contains ("stop reason = Exception"))
                        state->setFlags (Flag::exception);
                }
                i += 2;
            }
        }
        else if (w == "resuming")
        {
            if (auto* state = sharedMemory.state)
                state->clearFlags (Flag::stopped | Flag::paused);
        }
        else
        {
            std::printf ("%s\n", line.toRawUTF8());
            std::fflush (stdout);
        }
    }
}

void Debugger::addBreakpoint (const Breakpoint& b)
{
    if (getTool() == nullptr)
        return;
    const int p = breakpoints.indexOf (b);
    if (p < 0)
    {
        breakpoints.add (b);
        send ("breakpoint set -f " + b.file.getFileName() + " -l " + juce::String (b.line) + "\r\n");
    }
    else
        send ("breakpoint enable " + juce::String (p + 1) + "\r\n");
}

void Debugger::removeBreakpoint (const Breakpoint& b)
{
    if (getTool() == nullptr)
        return;
    const int p = breakpoints.indexOf (b);
    if (p >= 0)
        send ("breakpoint disable " + juce::String (p + 1) + "\r\n");
}

bool Debugger::stop()
{
    if (task != 3)
        return false;
    detach();
    pause.hold = 0;
    if (pause.isTimerRunning())
        pause.stopTimer();
    return true;
}

void Debugger::resume()
{
    location.clear();
    if (auto* state = sharedMemory.state)
    {
        clearVariables();
        auto& audio = state->currentAudio();
        std::memset (audio.left, 0, sizeof (audio.left));
        std::memset (audio.right, 0, sizeof (audio.right));
        state->clearFlags (Flag::timedOut);
    }
    send ("thread continue\r\n");
}

void Debugger::input (const juce::String& text)
{
    if (getTool() == nullptr)
        return;
    send (text.endsWithChar ('\n') ? text : text + "\r\n");
}

bool Debugger::getLocation (Location& other) const
{
    if (other == location)
        return false;
    other = location;
    return true;
}
} // namespace Code
