#include "benchmarks/Figure.h"
#include "engine/PluginAudioProcessor.h"
#include "platform/PluginBundle.h"
#include "studio/build/BuilderTool.h"
#include "studio/projects/ProjectFolder.h"
#include "window/studio/StudioHost.h"

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

double elapsedMs (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** One step's process run bare, as the Build starts it but waited for at once; in milliseconds,
    -1 when it failed. */
double runBare (const Code::Builder::Command& command, const juce::File& folder)
{
    const auto start = Clock::now();
    Code::Builder::Tool tool (command.commandLine, folder);
    juce::String output;
    tool.getOutput (output);
    if (!tool.hasStarted() || !tool.waitForProcessToFinish (60000) || tool.getExitCode() != 0
        || !command.writes.existsAsFile())
        return -1.0;
    return elapsedMs (start);
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

/** The effect template as a new project named Bench, with a line that sets its level. */
juce::String withGain (const juce::String& text, float gain)
{
    const juce::String marker ("right += mix * darkRight;");
    const int at = text.indexOf (marker) + marker.length();
    const auto g = juce::String (gain, 3);
    return text.substring (0, at) + "\n        left = " + g + " * left; right = " + g + " * right;"
           + text.substring (at);
}

float play (PluginAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 64);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return buffer.getSample (0, 0);
}

std::vector<Figure> measureAll()
{
    // The effect deliverable's own Resources: its starter archive and templates.
    const auto resources = juce::File (VEMO_PLUGINS_DIR).getChildFile ("Tuvane.vst3/Contents/Resources");
    if (!resources.getChildFile ("MyEffect.k").existsAsFile())
        return { { "build: Build to first block of new code (no built bundle found)", "ms", 0.0, 0.0, 2.0 } };

    // The benchmark writes a project root of its own; a user's projects are never touched.
    const auto userRoot =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");
    if (userRoot.exists())
        return { { "build: skipped, a project folder exists (run it through ./bench)", "ms", 0.0, 0.0, 2.0 } };

    juce::TemporaryFile scratch;
    const auto work = scratch.getFile();
    const auto bundle = work.getChildFile ("plugins/Tuvane.vst3");
    resources.copyDirectoryTo (bundle.getChildFile ("Contents/Resources"));
    PluginBundle::useBundleAt (bundle);

    // A new user's project root, unpacked from the archive, with a Vorla effect project made from
    // the template.
    const auto root = Code::GetProjectFolder();
    const auto effectTemplate = resources.getChildFile ("MyEffect.k").loadFileAsString();
    root.getChildFile ("src/Bench.k").replaceWithText (effectTemplate.replace ("MyEffect", "Bench"));

    // A run that never hears its new code counts as far over any target.
    constexpr double failed = 1.0e9;
    constexpr int tickMs = 50;
    struct Run
    {
        double ms = failed;
        int ticks = 0; // the studio's updates from pressing Build to the block that is heard
        int steps = 0; // the builder's steps that those updates ran
    };
    std::vector<Run> builds;
    std::vector<double> floors;
    bool includeBuilt = false;
    {
        PluginAudioProcessor processor (IPlugin::Effect);
        processor.prepareToPlay (44100.0, 64);
        Code::Template<5> project (IPlugin::Effect, "Bench");
        MiniPlugin::Parameters* shown = nullptr;
        juce::Component window;
        StudioHost host (
            processor, window, [&] (MiniPlugin::Parameters* t) { shown = t; }, [&] { return shown; });
        Code::Component studio (IPlugin::Effect, project, &host);
        host.join (&studio, &project, nullptr);
        studio.setMode (1);
        auto& source = project.sources[2].document; // the .k file
        const auto text = source.getAllContent();
        int buildMode = 0;

        // Presses Build and ticks the studio as the window's 50 ms timer does, playing a block
        // after each tick, until a block carries the new gain.
        const auto buildAndHear = [&] (float gain)
        {
            source.replaceAllContent (withGain (text, gain));
            const auto start = Clock::now();
            studio.rebuild();
            Run run;
            for (int tick = 0; tick < 1200; ++tick)
            {
                studio.update();
                if (auto* builder = studio.getBuilder())
                {
                    run.steps = builder->getTask() + 1;
                    buildMode = builder->getMode();
                }
                if (std::abs (play (processor) - gain) < 1.0e-4f)
                {
                    run.ms = elapsedMs (start);
                    run.ticks = tick + 1;
                    return run;
                }
                const auto next = start + std::chrono::milliseconds (tickMs * (tick + 1));
                std::this_thread::sleep_until (next);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
            return Run{}; // the new code was never heard
        };
        const auto finish = [&]
        {
            while (studio.getBuilder() != nullptr) // the closing "Build successful." pause
            {
                studio.update();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            }
        };

        // The floor: the work that the Build waits for, the same effect's compile and link, with
        // the Build's own command lines run back to back, without the update cycle.
        const auto compileAndLinkBare = [&]
        {
            const Code::Builder bare (project, buildMode, nullptr);
            const auto compile = bare.compileCommand (false), link = bare.linkCommand();
            const auto c = runBare (compile, bare.sourceFolder);
            const auto l = c >= 0.0 ? runBare (link, bare.sourceFolder) : -1.0;
            if (c >= 0.0 && l >= 0.0)
                floors.push_back (c + l);
            compile.writes.deleteFile();
            link.writes.deleteFile();
        };

        buildAndHear (0.9f); // the first build also compiles the shared object, include.o
        finish();
        includeBuilt = root.getChildFile ("include/include.o").existsAsFile();
        // Build and floor take turns, so that a machine busy for a while slows both alike.
        for (int run = 0; run < 5; ++run)
        {
            builds.push_back (buildAndHear (0.5f + 0.05f * (float) run));
            finish();
            compileAndLinkBare();
        }
    }
    PluginBundle::useBundleAt ({});
    root.deleteRecursively();
    work.deleteRecursively();

    // The update cycle runs one step a tick, so each step may wait up to a tick for its turn; the
    // ticks that wait for a running compile or link overlap the floor's own time.
    std::sort (builds.begin(), builds.end(), [] (const Run& x, const Run& y) { return x.ms < y.ms; });
    const auto middle = builds[builds.size() / 2];
    const double bareMs = median (floors);
    const double allowedMs = bareMs + middle.steps * tickMs;
    const auto name = "build: Build to first block of the .k effect (include.o built; " + std::to_string (middle.ticks)
                      + " ticks, " + std::to_string (middle.steps)
                      + " steps) vs its compile+link run bare, + 50 ms a step";
    return { { name, "ms", includeBuilt ? middle.ms : failed, bareMs, bareMs > 0.0 ? allowedMs / bareMs : 1.0 } };
}

const Figures::Entry entry ("studio build", measureAll);
} // namespace
