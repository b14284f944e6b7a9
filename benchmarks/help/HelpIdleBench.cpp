#include "benchmarks/Figure.h"
#include "platform/PluginBundle.h"
#include "studio/help/Help.h"
#include "studio/help/HelpSettings.h"
#include "window/PluginAudioProcessorEditor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

/** CPU seconds used so far by a process and by every process it started, as the kernel counts them. */
double cpuSecondsOfTree (int pid)
{
    auto ticks = [] (const juce::File& stat, int& parent)
    {
        // The name in brackets may hold spaces; the fields after it are plain.
        auto text = stat.loadFileAsString();
        auto fields = juce::StringArray::fromTokens (text.fromLastOccurrenceOf (")", false, false), " ", "");
        fields.removeEmptyStrings();
        parent = fields[1].getIntValue();
        return fields[11].getLargeIntValue() + fields[12].getLargeIntValue(); // utime, stime
    };

    juce::int64 total = 0;
    juce::Array<int> tree{ pid };
    bool grew = true;
    while (grew)
    {
        grew = false;
        for (const auto& entry :
             juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            auto id = entry.getFile().getFileName().getIntValue();
            int parent = 0;
            if (id > 0 && !tree.contains (id) && entry.getFile().getChildFile ("stat").existsAsFile())
            {
                ticks (entry.getFile().getChildFile ("stat"), parent);
                if (tree.contains (parent))
                {
                    tree.add (id);
                    grew = true;
                }
            }
        }
    }
    for (auto id : tree)
    {
        int parent = 0;
        total += ticks (juce::File ("/proc/" + juce::String (id) + "/stat"), parent);
    }
    return (double) total / (double) sysconf (_SC_CLK_TCK);
}

double cpuSecondsOfThisProcess()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + 1e-6 * (double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_sec
           + 1e-6 * (double) usage.ru_stime.tv_usec;
}

void runFor (double seconds)
{
    auto end = Clock::now() + std::chrono::duration<double> (seconds);
    while (Clock::now() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** The CPU time this process uses per second while its message loop runs for the given time. */
double hostCpuPerSecondOver (double seconds)
{
    const auto before = cpuSecondsOfThisProcess();
    const auto begin = Clock::now();
    runFor (seconds);
    return (cpuSecondsOfThisProcess() - before) / std::chrono::duration<double> (Clock::now() - begin).count();
}

/** What one core gives a thread that never waits, per second, on this machine as loaded now. */
double oneCoreNow()
{
    std::atomic<bool> stop{ false };
    double used = 0.0;
    std::thread spinner (
        [&]
        {
            timespec start{}, now{};
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &start);
            volatile unsigned sink = 0;
            while (!stop.load (std::memory_order_relaxed))
                sink = sink + 1;
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
            used = (double) (now.tv_sec - start.tv_sec) + 1e-9 * (double) (now.tv_nsec - start.tv_nsec);
        });
    auto begin = Clock::now();
    std::this_thread::sleep_for (std::chrono::seconds (2));
    stop = true;
    spinner.join();
    return used / std::chrono::duration<double> (Clock::now() - begin).count();
}

/** Opens the plug-in window with its studio, shows the help pane on the welcome page and watches
    both sides while it stays open untouched. */
/** The studio that the window opens makes a project root in the user's documents; one that this
    benchmark made goes again, so that the build benchmark after it finds none. */
struct ProjectRootOfOurOwn
{
    const juce::File root =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");
    const bool existed = root.exists();
    ~ProjectRootOfOurOwn()
    {
        if (!existed)
            root.deleteRecursively();
    }
};

std::vector<Figure> measureIdle()
{
    const ProjectRootOfOurOwn projects;
    auto bundle = juce::File (VEMO_PLUGINS_DIR).getChildFile ("Orvane.vst3");
    PluginBundle::useBundleAt (bundle);
    Code::HelpSettings::current() = Code::HelpSettings::forResources (bundle.getChildFile ("Contents/Resources"));

    PluginAudioProcessor processor (IPlugin::Synth);
    processor.setEditorFactory (PluginAudioProcessorEditor::create);
    processor.prepareToPlay (48000.0, 256);
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<PluginAudioProcessorEditor&> (*window);
    editor.setTopLeftPosition (40, 40);
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible (true);
    while (!editor.hasStarted())
        runFor (0.05);
    editor.showCode (true);
    auto& help = *editor.getHelp();

    // What the message loop costs with the window and its studio open and no help shown: the
    // host's floor.
    runFor (1.0);
    auto hostBaseline = hostCpuPerSecondOver (5.0);

    editor.showHelp (true);

    std::vector<Figure> figures;
    auto* view = help.getWebView();
    auto loaded = Clock::now() + std::chrono::seconds (60);
    while (view != nullptr && view->getState() != WebView::State::failed
           && !view->getLoadedUrl().endsWith ("welcome.html") && Clock::now() < loaded)
        runFor (0.05);
    if (view == nullptr || !view->getLoadedUrl().endsWith ("welcome.html"))
    {
        std::fprintf (stderr, "help: the welcome page did not show: %s\n",
                      view != nullptr ? view->getProblem().toRawUTF8() : "no web view");
        // Nothing measured is a miss, not a pass.
        figures.push_back ({ "help pane open and idle: not shown", "s", std::nan (""), 1.0, 0.02 });
        window = nullptr;
        PluginBundle::useBundleAt ({});
        return figures;
    }

    // The engine goes on working for a few seconds after a page has loaded (about 4 here); what
    // counts is the pane that then stays open untouched.
    runFor (8.0);
    const auto pid = view->getHelperProcessId();
    const auto viewerBefore = cpuSecondsOfTree (pid);
    const auto begin = Clock::now();
    runFor (5.0);
    const auto wall = std::chrono::duration<double> (Clock::now() - begin).count();
    const auto viewer = (cpuSecondsOfTree (pid) - viewerBefore) / wall;

    const auto host = hostCpuPerSecondOver (5.0);
    const auto core = oneCoreNow();
    figures.push_back ({ "help pane open and idle: viewer's CPU per second, to one core", "s", viewer, core, 0.02 });
    figures.push_back (
        { "help pane open and idle: host's CPU per second, to help hidden", "s", host, hostBaseline, 1.5 });
    editor.showHelp (false);
    window = nullptr;
    PluginBundle::useBundleAt ({});
    return figures;
}

const Figures::Entry idle ("help", measureIdle);
} // namespace
