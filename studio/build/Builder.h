#pragma once

#include "studio/Host.h"
#include "studio/projects/Template.h"

#include <juce_events/juce_events.h>
#include <memory>
#include <vector>

namespace Code
{
/** Turns the open project into a mini-plugin library and installs it: a fixed list of tasks run
    one step per call of run(), which the studio makes on every update (message thread; there is
    no worker thread). Compile and link steps each start clang++ from the search path. A builder
    lives for one build; a new build makes a new builder.

    Each child process gets its arguments as a list and starts in the project's folder, so names
    and paths with spaces or other letters stay single arguments, and the process's own working
    directory is never changed for longer than it takes to start one. */
class Builder
{
public:
    struct Task
    {
        const char* message;
        void (Builder::*step)();
    };

    class Tool;

    /** Holds the closing "Build successful." for about two seconds. */
    class Pause : public juce::Timer
    {
    public:
        void timerCallback() override;
        int hold = 0;
    };

    Builder (Template<5>& project, int mode, Host* host);
    virtual ~Builder();

    /** The current step's message, followed by " failed." after a failure. */
    virtual juce::String getStatus();
    virtual bool isBusy() const;

    /** Advances by one step; true once the build has finished, successfully or not. */
    virtual bool run();

    juce::String description() const;
    bool hasFailed() const { return failed; }
    Mode getMode() const { return mode; }
    int getTask() const { return task; }
    int getNumTasks() const { return (int) tasks.size(); }

    /** Everything the steps' processes wrote, and why a step failed; taken by the console. */
    juce::String takeOutput();

    juce::StringArray compileOptions() const;
    juce::StringArray linkOptions() const;

    /** What a compile or link step runs, in sourceFolder: the whole command line, as this
        machine's toolchain takes it, and the file the step must write. */
    struct Command
    {
        juce::StringArray commandLine;
        juce::File writes;
    };

    /** The main compile of an effect (compileEffect) or of a synth (compileSynth). */
    Command compileCommand (bool synth) const;
    Command linkCommand() const;

    /** folder + suffix without double quotes; relative to the project's folder when the folder is
        a path, unchanged when it is a plain name. */
    juce::String path (const juce::String& folder, const juce::String& suffix) const;

    void save();
    void compileEffect();
    void compileSynth();
    void compileNote();
    void includes();
    void link();
    void clean();
    void install();
    void wait();

    MiniPlugin::Parameters parameters{};
    juce::File sourceFolder;
    juce::File pluginFolder;
    /** Found through the search path. */
    juce::String compiler{ "clang++" };
    juce::String projectFolder;
    juce::String includeFolder;

protected:
    /** Starts one step's process; the step succeeds only when it exits with status 0 and the
        file it was meant to write exists. */
    void start (const Command&);
    Command command (const juce::StringArray& arguments, const juce::File& writes) const;
    void finishTool();
    void fail (const juce::String& why);
    bool isVorla() const { return (mode & ModeBit::vorla) != 0; }
    bool isDebugBuild() const { return (mode & ModeBit::debug) != 0; }
    juce::String libraryName() const { return project.name + ".dylib"; }

    Template<5>& project;
    Host* host;
    std::vector<Task> tasks;
    int task = -1;
    Mode mode;
    bool failed = false;
    juce::String output;
    std::unique_ptr<Tool> tool;
    juce::File toolWrites;
    int toolOutputStart = 0;
    Pause pause;

    JUCE_DECLARE_NON_COPYABLE (Builder)
};
} // namespace Code
