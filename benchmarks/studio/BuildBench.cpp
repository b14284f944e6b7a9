#include "benchmarks/Figure.h"
#include "engine/PluginAudioProcessor.h"
#include "platform/PluginBundle.h"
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

/** One run of clang++ with these arguments in that folder, in milliseconds; -1 when it failed. */
double runClang (const juce::StringArray& arguments, const juce::File& folder)
{
    juce::StringArray command ("clang++");
    command.addArray (arguments);
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    const auto start = Clock::now();
    juce::ChildProcess p;
    const bool started = p.start (command, 0);
    previous.setAsCurrentWorkingDirectory();
    if (!started || !p.waitForProcessToFinish (60000) || p.getExitCode() != 0)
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
    std::vector<double> builds;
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

        // Presses Build and ticks the studio as the window's 50 ms timer does, playing a block
        // after each tick, until a block carries the new gain.
        const auto buildAndHear = [&] (float gain) -> double
        {
            source.replaceAllContent (withGain (text, gain));
            const auto start = Clock::now();
            studio.rebuild();
            for (int tick = 0; tick < 1200; ++tick)
            {
                studio.update();
                if (std::abs (play (processor) - gain) < 1.0e-4f)
                    return elapsedMs (start);
                const auto next = start + std::chrono::milliseconds (50 * (tick + 1));
                std::this_thread::sleep_until (next);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
            return failed; // the new code was never heard
        };
        const auto finish = [&]
        {
            while (studio.getBuilder() != nullptr) // the closing "Build successful." pause
            {
                studio.update();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            }
        };
        buildAndHear (0.9f); // the first build also compiles the shared object, include.o
        finish();
        includeBuilt = root.getChildFile ("include/include.o").existsAsFile();
        for (int run = 0; run < 5; ++run)
        {
            builds.push_back (buildAndHear (0.5f + 0.05f * (float) run));
            finish();
        }
    }

    // The floor: a bare compile and link of a file that includes only <cmath>.
    const auto bare = work.getChildFile ("bare");
    bare.createDirectory();
    bare.getChildFile ("bare.cpp")
        .replaceWithText ("#include <cmath>\nextern \"C\" float f (float x) { return std::sin (x); }\n");
    std::vector<double> floors;
    for (int run = 0; run < 5; ++run)
    {
        const auto c = runClang ({ "-c", "bare.cpp", "-fPIC", "-o", "bare.o" }, bare);
        const auto l = runClang ({ "-shared", "bare.o", "-o", "bare.so" }, bare);
        if (c >= 0 && l >= 0)
            floors.push_back (c + l);
    }
    PluginBundle::useBundleAt ({});
    root.deleteRecursively();
    work.deleteRecursively();

    return { { "build: Build to first block of the .k effect (include.o built) vs bare <cmath> compile+link", "ms",
               includeBuilt ? median (builds) : failed, median (floors), 2.0 } };
}

const Figures::Entry entry ("studio build", measureAll);
} // namespace
