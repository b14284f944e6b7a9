#include "benchmarks/Figure.h"
#include "platform/Toolchain.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <limits>

namespace
{
/** The starter archive of the effect bundle, unpacked into a temporary project root, with its
    include.o built once, as it is after a user's first Build. */
struct StarterRoot
{
    juce::TemporaryFile root;
    juce::File src = root.getFile().getChildFile ("src");

    StarterRoot()
    {
        juce::ZipFile (juce::File (VEMO_PLUGINS_DIR).getChildFile ("Tuvane.vst3/Contents/Resources/vorla_mac.zip"))
            .uncompressTo (root.getFile(), false);
        src.getChildFile ("Floor.cpp").replaceWithText ("#include <cmath>\n");
        run ({ "-c", "../include/include.cpp", "-o", "../include/include.o" }, "include");
    }

    ~StarterRoot() { root.getFile().deleteRecursively(); }

    /** One clang++ step in "src" with a release build's options; false when it failed. */
    bool run (juce::StringArray arguments, const juce::String& name) const
    {
        if (!arguments.contains ("-shared"))
            arguments.addArray ({ "-std=c++17", "-g", "-gcodeview", "-O0", "-I", ".", "-I", "..", "-I", "../include",
                                  "-fexceptions", "-arch", "x86_64", "-arch", "arm64", "-D_SYS_SIGNAL_H_",
                                  "-D_SYS_WAIT_H_", "-DDISABLE_C_HEADERS", "-DPLUGIN_NAME=" + name });
        juce::StringArray commandLine ("clang++");
        commandLine.addArray (Platform::toolchainArguments (arguments));
        const auto previous = juce::File::getCurrentWorkingDirectory();
        src.setAsCurrentWorkingDirectory();
        juce::ChildProcess process;
        const bool started = process.start (commandLine);
        previous.setAsCurrentWorkingDirectory();
        return started && process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
    }

    /** Compile and link of the effect template, what the user waits for at every Build. */
    bool buildTemplate() const
    {
        return run ({ "-c", "../include/VEffect.cpp" }, "MyEffect")
               && run ({ "-g", "-shared", "../include/include.o", "VEffect.o", "-o", "MyEffect.dylib" }, "MyEffect");
    }

    /** The same two steps for a file that includes <cmath> and nothing else. */
    bool buildFloor() const
    {
        return run ({ "-c", "Floor.cpp" }, "Floor")
               && run ({ "-g", "-shared", "Floor.o", "-o", "Floor.dylib" }, "Floor");
    }
};

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

template <typename Step>
double millisecondsOf (Step&& step, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = step() && ok;
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

std::vector<Figure> measure()
{
    StarterRoot root;
    std::vector<double> floor, build;
    bool ok = true;
    // Alternating the two keeps a change in the machine's load from favouring either.
    for (int i = 0; i < 11; ++i)
    {
        floor.push_back (millisecondsOf ([&] { return root.buildFloor(); }, ok));
        build.push_back (millisecondsOf ([&] { return root.buildTemplate(); }, ok));
    }

    Figure f;
    f.name = ok ? "Build of the Vorla effect template" : "Build of the Vorla effect template (FAILED to build)";
    f.unit = "ms";
    f.measured = ok ? median (build) : std::numeric_limits<double>::infinity(); // a failed build misses
    f.floor = median (floor);
    f.targetRatio = 1.3;
    return { f };
}

const Figures::Entry entry ("vorla template build", measure);
} // namespace
