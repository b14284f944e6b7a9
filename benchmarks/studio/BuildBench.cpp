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

/** The source tree this program was built from: the first folder above it that holds the shared
    layouts, which the benchmark's mini plugins are compiled against. */
juce::File sourceTree()
{
    auto f = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    for (; f != f.getParentDirectory(); f = f.getParentDirectory())
        if (f.getChildFile ("vorla/MiniPluginLayout.h").existsAsFile())
            return f;
    return {};
}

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

juce::String header (float gain)
{
    return "#pragma once\n#include \"Kit.h\"\nclass Bench : public MiniPlugin::Effect\n{\npublic:\n"
           "    Bench() { addControl (\"Gain\", 0.0f, 1.0f, 1.0f); }\n    float tick (float in) override { return "
           + juce::String (gain, 3) + "f * in * control (0); }\n};\n";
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
    const auto tree = sourceTree();
    if (tree == juce::File())
        return { { "build: Build to first block of new code (no source tree found)", "ms", 0.0, 0.0, 2.0 } };

    // The benchmark writes a project root of its own; a user's projects are never touched.
    const auto userRoot =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");
    if (userRoot.exists())
        return { { "build: skipped, a project folder exists (run it through ./bench)", "ms", 0.0, 0.0, 2.0 } };

    juce::TemporaryFile scratch;
    const auto work = scratch.getFile();
    const auto bundle = work.getChildFile ("plugins/Bench.vst3");
    bundle.getChildFile ("Contents/Resources").createDirectory();
    PluginBundle::useBundleAt (bundle);

    // A project root with the kit and an effect project, and its shared object already built.
    const auto root = Code::GetProjectFolder();
    const auto include = root.getChildFile ("include");
    include.createDirectory();
    const auto kit = tree.getChildFile ("tests/studio/road-kit/include");
    for (auto name : { "Kit.h", "include.cpp" })
        kit.getChildFile (name).copyFileTo (include.getChildFile (name));
    for (auto name : { "Console.h", "Lock.h", "MiniPluginLayout.h" })
        tree.getChildFile ("vorla").getChildFile (name).copyFileTo (include.getChildFile (name));
    const auto src = root.getChildFile ("src");
    src.createDirectory();
    src.getChildFile ("Bench.cpp").replaceWithText ("#include \"Bench.h\"\n\nEXPORT_EFFECT (Bench)\n");
    src.getChildFile ("Bench.h").replaceWithText (header (1.0f));

    // A run that never hears its new code counts as far over any target.
    constexpr double failed = 1.0e9;
    std::vector<double> builds;
    {
        PluginAudioProcessor processor (IPlugin::Effect);
        processor.prepareToPlay (44100.0, 64);
        Code::Template<5> project (IPlugin::Effect, "Bench");
        MiniPlugin::Parameters* shown = nullptr;
        StudioHost host (
            processor, [&] (MiniPlugin::Parameters* t) { shown = t; }, [&] { return shown; });
        Code::Component studio (IPlugin::Effect, project, &host);
        host.join (&studio, &project, nullptr);
        studio.setMode (0);

        // Presses Build and ticks the studio as the window's 50 ms timer does, playing a block
        // after each tick, until a block carries the new gain.
        const auto buildAndHear = [&] (float gain) -> double
        {
            project.sources[1].document.replaceAllContent (header (gain));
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
        buildAndHear (0.9f); // the first build also compiles the shared object
        finish();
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

    return { { "build: Build to first block of new code vs bare <cmath> compile+link", "ms", median (builds),
               median (floors), 2.0 } };
}

const Figures::Entry entry ("studio build", measureAll);
} // namespace
