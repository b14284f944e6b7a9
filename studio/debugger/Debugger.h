#pragma once

#include "engine/debug/DebugSharedMemory.h"
#include "engine/debug/DebugState.h"
#include "studio/build/Builder.h"
#include "studio/debugger/Breakpoint.h"

namespace Debug
{
class Instance;
}

namespace Code
{
/** Runs the mini plugin that was just built for debugging under the debugger program, and links
    the plug-in object to the debug host through the shared state. A builder whose six steps
    start the program, attach, hold while debugging, then detach and quit; the studio polls it
    like a build. Message thread only. */
class Debugger : public Builder
{
public:
    class Tool;

    Debugger (Template<5>& project, int mode, Host* host);
    ~Debugger() override;

    juce::String getStatus() override;
    bool isBusy() const override;
    bool run() override;

    void init();
    void start();
    void attach();
    void debugging();
    void detach();
    void quit();

    /** Reads what the debugger program printed: the debug host's start, stops and resumes. */
    void handleOutput (const juce::String& text);

    void addBreakpoint (const Breakpoint&);
    void removeBreakpoint (const Breakpoint&);

    /** Ends the hold of a running debug session; false unless it was debugging. */
    bool stop();

    /** Continues a paused program. */
    void resume();

    /** The user's own command for the debugger program. */
    void input (const juce::String& text);

    /** Copies the last stop's location into location; false when it holds that already. */
    bool getLocation (Location& location) const;

    /** The shared state; null when it could not be created. */
    Debug::State* getState() const noexcept { return sharedMemory.state; }

private:
    Tool* getTool() const noexcept;
    void send (const juce::String& command);
    /** The plug-in object's debug link, or null. */
    Debug::Instance* findLink() const;
    /** Once the debug host serves the link, the processor no longer keeps the build from running. */
    void handOver();
    void clearVariables();

    Debug::SharedMemory<Debug::State> sharedMemory{ Platform::SharedBlock::uniqueName (Debug::stateName) };
    Location location;
    Breakpoints breakpoints;
};
} // namespace Code
