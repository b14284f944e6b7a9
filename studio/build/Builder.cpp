/*
 * Builds the project as a queue of member function pointers that run() steps through, one per
 * call. A step either finishes inside its call or leaves a child process in tool; later calls
 * collect its output, and finishTool() judges it before the next step begins. Object files pass
 * from compile to link by name in sourceFolder, so compileCommand(), compileNote(), linkCommand()
 * and clean() must agree on those names. The first failure sets failed, which ends the queue for
 * good. Control values are copied in the constructor and written back by install() once a library
 * is loaded again.
 */
#include "studio/build/Builder.h"

#include "platform/PluginBundle.h"
#include "platform/Toolchain.h"
#include "studio/Optimisation.h"
#include "studio/build/BuilderTool.h"
#include "studio/build/ControlCarryOver.h"
#include "studio/projects/BundleIdentifier.h"
#include "studio/projects/ProjectFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Code
{
namespace
{
    void showError (const juce::String& text)
    {
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "ERROR", text);
    }
} // namespace

// Makes the timer fire once: without stopTimer() it would repeat and isBusy() would stay true.
void Builder::Pause::timerCallback()
{
    hold = 0;
    stopTimer();
}

// includeFolder is made from projectFolder, which works because the header declares projectFolder
// first and members are initialised in that order. The tasks depend on their order too: the
// compiles before the link, the link before clean and install. An effect gets 7 tasks in a release
// build and 6 in a debug build; a synth has one more, for its note.
Builder::Builder (Template<5>& p, int m, Host* h)
    : sourceFolder (p.folder)
    , pluginFolder (PluginBundle::folderHolding (bundleIdentifier (p.type)))
    , projectFolder (GetProjectFolder().getFullPathName())
    , includeFolder (projectFolder + "/include")
    , project (p)
    , host (h)
    , mode (m)
{
    const bool synth = project.type == IPlugin::Synth;
    tasks.push_back ({ "Saving project...", &Builder::save });
    tasks.push_back ({ "Compiling plugin...", synth ? &Builder::compileNote : &Builder::compileEffect });
    if (synth)
        tasks.push_back ({ "Compiling plugin...", &Builder::compileSynth });
    tasks.push_back ({ "Compiling includes...", &Builder::includes });
    tasks.push_back ({ "Linking plugin...", &Builder::link });
    tasks.push_back ({ "Cleaning build files...", &Builder::clean });
    tasks.push_back ({ "Reloading plugin...", &Builder::install });
    if (!isDebugBuild())
        tasks.push_back ({ "Build successful.", &Builder::wait });

    // Must be taken now, since install() unloads the library before the new one is there.
    if (host != nullptr && host->getParameters() != nullptr)
        ControlCarryOver::snapshot (*host->getParameters(), parameters);
}

// Defined here because deleting tool needs the complete Tool type, which the header only forward
// declares. Dropping a builder midway kills a child that still runs.
Builder::~Builder()
{
    pause.stopTimer();
    tool.reset();
}

juce::String Builder::description() const
{
    if (task < 0)
        return "Initialising...";
    // A finished build has task one past the end, so the last message stays: with 7 tasks, task 7
    // reads index 6.
    return tasks[(size_t) std::min (task, getNumTasks() - 1)].message;
}

juce::String Builder::getStatus() { return failed ? description() + " failed." : description(); }

bool Builder::isBusy() const
{
    if (failed || task == getNumTasks())
        return false;
    if (pause.hold == 1 || pause.isTimerRunning())
        return true;
    return tool != nullptr && tool->isRunning();
}

// After the last step task is still one below the count, so that call returns false; the next call
// that finds nothing busy raises it and returns true. In a release effect, task is 6 while the
// closing message is held, then 7.
bool Builder::run()
{
    if (isBusy())
    {
        if (tool != nullptr)
            tool->getOutput (output);
        return false;
    }
    // A tool that is present but not running has ended. Its result is settled before failed is
    // tested, so a bad compile stops the queue here.
    if (tool != nullptr)
        finishTool();
    if (failed || task == getNumTasks())
        return true;

    ++task;
    if (task < getNumTasks())
    {
        (this->*tasks[(size_t) task].step)();
        if (failed)
            return true;
    }
    return task == getNumTasks();
}

juce::String Builder::takeOutput()
{
    auto text = output;
    output.clear();
    return text;
}

void Builder::fail (const juce::String& why)
{
    failed = true;
    if (output.isNotEmpty() && !output.endsWithChar ('\n'))
        output << "\n";
    output << why << "\n";
}

Builder::Command Builder::command (const juce::StringArray& arguments, const juce::File& writes) const
{
    juce::StringArray commandLine (compiler);
    commandLine.addArray (Platform::toolchainArguments (arguments));
    return { commandLine, writes };
}

void Builder::start (const Command& c)
{
    tool.reset();
    // A file left by an earlier build must not pass for this step's result.
    c.writes.deleteFile();
    toolWrites = c.writes;
    toolOutputStart = output.length();

    tool = std::make_unique<Tool> (c.commandLine, sourceFolder);
    if (!tool->hasStarted())
    {
        tool.reset();
        fail (compiler + " could not be started: is it installed and on the search path?");
    }
}

// Output and status are read before tool is reset, which destroys the process object. A status
// above 128 is taken as 128 plus a signal number, so 139 reports signal 11. If the tool printed
// something, failed is set without a message, as its own text gives the reason. Status 0 is not
// enough either: the file that start() deleted must exist again.
void Builder::finishTool()
{
    tool->getOutput (output);
    const auto status = tool->getExitCode();
    const bool silent = output.length() == toolOutputStart;
    tool.reset();

    if (status > 128 && silent)
        fail (compiler + " was stopped by signal " + juce::String (status - 128) + " and ended without writing "
              + toolWrites.getFileName() + ".");
    else if (status != 0 && silent)
        fail (compiler + " could not be run (exit status " + juce::String (status)
              + "): is it installed and on the search path?");
    else if (status != 0)
        failed = true;
    else if (!toolWrites.existsAsFile())
        fail (compiler + " ended without writing " + toolWrites.getFileName() + " (stopped by a signal?).");
}

// With sourceFolder /a/p, folder /a is measured as /a/x, which gives ../x, and dropping two
// characters leaves "..". The project's own folder gives a plain x with no slash to drop, hence
// the "." case.
juce::String Builder::path (const juce::String& folder, const juce::String& suffix) const
{
    const auto joined = (folder + suffix).removeCharacters ("\"");
    if (!folder.contains ("/"))
        return folder + suffix;
    // Measured from a child, so that a folder above the project's comes out as "../..".
    const auto relative = juce::File (joined).getChildFile ("x").getRelativePathFrom (sourceFolder);
    return relative == "x" ? juce::String (".") : relative.dropLastCharacters (2);
}

juce::StringArray Builder::compileOptions() const
{
    juce::StringArray o;
    const auto name = "-DPLUGIN_NAME=" + project.name;
    if (isDebugBuild())
    {
        o.addArray ({ "-std=c++17", "-v", "-g", "-fdiagnostics-show-template-tree", "-I", ".", "-I",
                      path (projectFolder, {}), "-I", path (includeFolder, {}), "-arch", "x86_64", "-arch", "arm64",
                      "-D_SYS_SIGNAL_H_", "-D_SYS_WAIT_H_", "-DDISABLE_C_HEADERS", "-D_DEBUG", name });
    }
    else
    {
        // An index outside the table is pulled to its nearest end: 7 becomes 5, so -Oz.
        const int level = juce::jlimit (0, Code::Optimisation::count - 1, project.optimisation);
        o.addArray ({ "-std=c++17",
                      "-v",
                      "-g",
                      "-gcodeview",
                      juce::String ("-O") + Code::Optimisation::Flag[level],
                      "-I",
                      ".",
                      "-I",
                      path (projectFolder, {}),
                      "-I",
                      path (includeFolder, {}),
                      "-fexceptions",
                      "-arch",
                      "x86_64",
                      "-arch",
                      "arm64",
                      "-D_SYS_SIGNAL_H_",
                      "-D_SYS_WAIT_H_",
                      "-DDISABLE_C_HEADERS",
                      name });
    }
    return o;
}

juce::StringArray Builder::linkOptions() const
{
    return { "-g", "-Wl", "-shared", "-dll", path (includeFolder, "/include.o") };
}

void Builder::save()
{
    if (!project.save())
        fail ("The project could not be saved; nothing was built, so the edits are kept.");
}

// No -o is passed, so clang++ names the object after the source and puts it in its working
// directory, sourceFolder. The file expected here must follow that rule: VEffect.cpp gives
// VEffect.o.
Builder::Command Builder::compileCommand (bool synth) const
{
    const juce::String wrapper (synth ? "VSynth" : "VEffect");
    juce::StringArray a{ "-c" };
    a.add (isVorla() ? path (includeFolder, "/" + wrapper + ".cpp") : path (project.name, ".cpp"));
    a.addArray (compileOptions());
    return command (a, sourceFolder.getChildFile (isVorla() ? wrapper + ".o" : project.name + ".o"));
}

void Builder::compileEffect() { start (compileCommand (false)); }

void Builder::compileSynth() { start (compileCommand (true)); }

// The Vorla view has no separate note source, so this returns without a tool and the next run()
// moves straight on.
void Builder::compileNote()
{
    if (isVorla())
        return;
    juce::StringArray a{ "-c", path (project.name, "Note.cpp") };
    a.addArray (compileOptions());
    start (command (a, sourceFolder.getChildFile (project.name + "Note.o")));
}

// The object stays in the include folder between builds, so this needs an explicit -o. As start()
// deletes it first, a compile that writes nothing leaves none, and the next build tries again
// although the flag is cleared.
void Builder::includes()
{
    // Compiled on the first build in this process, so that new wrapper sources take effect.
    static bool refreshIncludes = true;
    const auto object = juce::File (includeFolder).getChildFile ("include.o");
    if (refreshIncludes || !object.existsAsFile())
    {
        juce::StringArray a{ "-c", path (includeFolder, "/include.cpp"), "-o", path (includeFolder, "/include.o") };
        a.addArray (compileOptions());
        start (command (a, object));
    }
    refreshIncludes = false;
}

Builder::Command Builder::linkCommand() const
{
    auto a = linkOptions();
    const bool synth = project.type == IPlugin::Synth;
    if (isVorla())
        a.add (synth ? "VSynth.o" : "VEffect.o");
    else
    {
        a.add (path (project.name, ".o"));
        if (synth)
            a.add (path (project.name, "Note.o"));
    }
    a.addArray ({ "-o", path (project.name, ".dylib") });
    return command (a, sourceFolder.getChildFile (libraryName()));
}

void Builder::link() { start (linkCommand()); }

// Removes the objects of both views and both kinds, whichever this build made; include.o is kept
// for the next build.
void Builder::clean()
{
    for (auto name :
         { project.name + ".o", project.name + "Note.o", juce::String ("VEffect.o"), juce::String ("VSynth.o") })
        sourceFolder.getChildFile (name).deleteFile();
}

void Builder::install()
{
    if (host != nullptr)
        host->unloadMiniPlugin();

    // The installed library is replaced only by a complete copy of the new one, in one rename,
    // so a failure at any point leaves the old library whole and loadable.
    const auto built = sourceFolder.getChildFile (libraryName());
    const auto installed = pluginFolder.getChildFile (libraryName());
    const auto incoming = pluginFolder.getChildFile ("." + libraryName() + ".incoming");
    bool ok = true;
    if (!built.existsAsFile() || !built.copyFileTo (incoming))
    {
        incoming.deleteFile();
        showError ("Can't copy file");
        fail ("The built library " + built.getFullPathName() + " could not be copied to "
              + pluginFolder.getFullPathName() + ".");
        ok = false;
    }
    else if (!incoming.moveFileTo (installed))
    {
        incoming.deleteFile();
        showError ("Can't delete old plugin");
        fail ("The installed library " + installed.getFullPathName() + " could not be replaced.");
        ok = false;
    }
    // The project folder's copy goes even when the install failed.
    built.deleteFile();

    if (host == nullptr)
        return;
    // A build for debugging is loaded for its controls, but its code runs only once the debugger
    // has it: a fault in its first calls would otherwise take the host down first.
    auto* processor = host->getProcessor();
    const bool forDebugger = ok && isDebugBuild() && processor != nullptr;
    // Set before the load, so it already holds when the library comes in, and taken back only if
    // that load fails.
    if (forDebugger)
        processor->setDebuggerOnly (true);
    // Even after a failure the library that is installed is loaded again, so the user keeps it.
    if (!host->loadMiniPlugin (project.name, false))
    {
        if (forDebugger)
            processor->setDebuggerOnly (false);
        // If the copy or the move failed, that reason is already recorded.
        if (ok)
            fail ("The new library was installed but could not be loaded.");
        return;
    }
    // Asked for again because the load has replaced the table. This also runs when a failed
    // install brought the old library back, so its settings return too.
    if (host->getParameters() != nullptr)
        ControlCarryOver::restore (parameters, *host->getParameters());
}

// Starts no process; the running timer alone keeps isBusy() true for 2000 ms.
void Builder::wait()
{
    pause.hold = 2;
    pause.startTimer (2000);
}
} // namespace Code
