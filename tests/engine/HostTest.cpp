/*
 * Runs the effect host Tuvane with small fixture libraries, each copied into a temporary folder
 * under the name the host looks for. The host loads MyEffect as it is constructed, so a test
 * installs its fixture first and starts capturing output before that if it checks load messages.
 * Block then sends audio through the host, while field() looks straight into the mini plugin's
 * object. Between them the tests cover stored errors, pass-through after a failure, and the limits
 * on what a mini plugin may claim about itself.
 */
#include "engine/Tuvane.h"
#include "tests/engine/MiniPluginFolder.h"

#include <gtest/gtest.h>

namespace
{
/** One block through the effect host: host input 0.25 on both channels. */
struct Block
{
    // Three channels: the first two carry the signal, and the third stays silent on the input
    // side.
    explicit Block (int n = 64)
        : in (3, n)
        , out (3, n)
    {
        in.clear();
        out.clear();
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (in.getWritePointer (c), 0.25f, n);
    }

    bool runThrough (IPlugin& plugin)
    {
        // Clearing first keeps the output of an earlier run from being taken for that of this one.
        out.clear();
        const float* inputs[3] = { in.getReadPointer (0), in.getReadPointer (1), in.getReadPointer (2) };
        float* outputs[3] = { out.getWritePointer (0), out.getWritePointer (1), out.getWritePointer (2) };
        return plugin.process (inputs, outputs, in.getNumSamples());
    }

    // Exact comparison is right here, since a bypassed block is a plain copy of the samples. The
    // third channel is left out.
    bool passedThrough() const
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < in.getNumSamples(); ++i)
                if (out.getSample (c, i) != in.getSample (c, i))
                    return false;
        return true;
    }

    juce::AudioBuffer<float> in, out;
};

// Reads or writes a T at a byte offset inside the mini plugin's own object. Nothing checks the
// type or the offset, so both must match the object's layout, and a mini plugin must be loaded.
template <typename T>
T& field (IPlugin& plugin, long offset)
{
    return *reinterpret_cast<T*> (reinterpret_cast<char*> (plugin.getEffect()) + offset);
}

// One fixture and what the host must report at each stage: after loading, then after the first
// block. A failed create leaves nothing to run, so its block still returns true; a failure inside
// process() makes that one block return false.
struct FailureCase
{
    const char* fixture;
    bool loaded;
    Library::Error afterLoad;
    bool blockResult;
    Library::Error afterBlock;
    const char* printed;

    // GoogleTest finds this by name and prints the fixture instead of the raw bytes of the struct.
    friend void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.fixture; }
};

class EffectFailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P (EffectFailureTest, GetsItsCodeAndMessageAndTheHostPlaysOn)
{
    const auto& c = GetParam();
    MiniPluginFolder plugins;
    plugins.install (c.fixture, "MyEffect");

    // Capture begins before the host exists, because the messages about create and getVersion are
    // printed while its constructor loads the library.
    testing::internal::CaptureStdout();
    Tuvane host;
    EXPECT_EQ (host.isLoaded(), c.loaded);
    EXPECT_EQ (host.getError(), c.afterLoad);

    Block block;
    EXPECT_EQ (block.runThrough (host), c.blockResult);
    EXPECT_EQ (host.getError(), c.afterBlock);
    const auto printed = testing::internal::GetCapturedStdout();
    EXPECT_NE (printed.find (c.printed), std::string::npos) << printed;

    // Whatever went wrong, later blocks pass the input through or run normally.
    EXPECT_TRUE (block.runThrough (host));
    // A stored error is enough to bypass the mini plugin. EffectVersionThrows shows it: the
    // library counts as loaded, yet its blocks pass through because getVersion() left crashed
    // behind.
    if (c.afterBlock != Library::none)
    {
        EXPECT_TRUE (block.passedThrough());
    }

    // The error stays through later blocks until it is reset here.
    host.resetError();
    EXPECT_EQ (host.getError(), Library::none);
}

INSTANTIATE_TEST_SUITE_P (
    Fixtures, EffectFailureTest,
    testing::Values (FailureCase{ "Effect", true, Library::none, true, Library::none, "" },
                     FailureCase{ "EffectProcessFails", true, Library::none, false, Library::crashed, "" },
                     FailureCase{ "EffectThrowsString", true, Library::none, false, Library::crashed,
                                  "Crash in MyEffect::process() function (MyEffect): string from process\n" },
                     FailureCase{ "EffectThrowsInt", true, Library::none, false, Library::crashed,
                                  "Crash in MyEffect::process() function (MyEffect): \n" },
                     FailureCase{ "EffectThrowsException", true, Library::none, false, Library::crashed,
                                  "Crash in MyEffect::process() function (MyEffect): exception from process\n" },
                     FailureCase{ "EffectCreateThrows", false, Library::createFailed, true, Library::createFailed,
                                  "Crash in effectCreate() function (MyEffect): create refused" },
                     FailureCase{ "EffectVersionThrows", true, Library::crashed, true, Library::crashed,
                                  "Crash in getVersion() function (MyEffect): no version" },
                     FailureCase{ "EffectNoCreate", false, Library::createFailed, true, Library::createFailed,
                                  "Could not create effect (MyEffect):" },
                     FailureCase{ "Synth", false, Library::createFailed, true, Library::createFailed,
                                  "Could not create effect (MyEffect):" }),
    [] (const auto& info) { return std::string (info.param.fixture); });

TEST (EffectHostTest, AMissingOrBrokenLibraryLoadsNothing)
{
    MiniPluginFolder plugins;
    Tuvane host;
    EXPECT_FALSE (host.isLoaded());
    // Written only after the host was constructed, so the constructor meets an empty folder and
    // the explicit load below meets a file that is no library.
    plugins.folder.getChildFile ("MyEffect.dylib").replaceWithText ("no code in here");
    testing::internal::CaptureStdout();
    EXPECT_FALSE (host.loadMiniPlugin ("MyEffect", true));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE (host.isLoaded());

    Block block;
    EXPECT_TRUE (block.runThrough (host));
    EXPECT_TRUE (block.passedThrough());
    // With nothing loaded the host still answers, with the full 128 parameters and a placeholder
    // preset name.
    EXPECT_EQ (host.getNumParameters(), 128);
    EXPECT_EQ (host.getPresetName (0), "Invalid");

    host.getBackground (*std::make_unique<juce::Image>());
    EXPECT_EQ (host.getError(), Library::notFound);
}

TEST (EffectHostTest, ControlAndDestroyFailuresAreStored)
{
    MiniPluginFolder plugins;
    plugins.install ("EffectControlThrows", "MyEffect");
    plugins.install ("EffectNoDestroy", "Leaky");
    Tuvane host;
    ASSERT_TRUE (host.isLoaded());

    testing::internal::CaptureStdout();
    host.onControl (0, 0.5f);
    EXPECT_EQ (host.getError(), Library::crashed);
    ASSERT_TRUE (host.loadMiniPlugin ("Leaky", true));
    // Unloading needs the library's destroy function, which this fixture lacks. The failure is
    // stored as destroyFailed, so the final check finds the latest error and not the crash from
    // onControl().
    host.unloadMiniPlugin();
    const auto printed = testing::internal::GetCapturedStdout();
    EXPECT_NE (printed.find ("Crash in MyEffect::onControl() function (MyEffect): exception from control"),
               std::string::npos);
    EXPECT_NE (printed.find ("Could not destroy effect (Leaky):"), std::string::npos);
    EXPECT_TRUE (!printed.empty() && printed.back() == '\n') << "the last message must end its line";
    EXPECT_EQ (host.getError(), Library::destroyFailed);
}

TEST (EffectHostTest, ReadsAndWritesTheObjectAtItsPinnedOffsets)
{
    MiniPluginFolder plugins;
    plugins.install ("BareEffect", "MyEffect");
    Tuvane host;
    ASSERT_TRUE (host.isLoaded());

    EXPECT_EQ (host.getParameterName (0), "Gain (dB)");
    EXPECT_EQ (host.getParameterName (1), "Cutoff");
    EXPECT_EQ (host.getParameterName (4), "");
    EXPECT_EQ (host.getParameter (1), 440.0f);
    EXPECT_EQ (host.getParameterText (1), "440.00");
    EXPECT_FALSE (host.isDebug());
    EXPECT_EQ (host.getVersion(), 7);

    // The object was made at the stored rate and learns a new one through its own setter.
    EXPECT_EQ (field<float> (host, 622096), 44100.0f);
    host.setSampleRate (48000.0f);
    EXPECT_EQ (field<float> (host, 622096), 48000.0f);

    // Values are held to the parameter's own range, here 0 to 2: 5 becomes 2 and -1 becomes 0.
    host.setParameter (0, 5.0f);
    EXPECT_EQ (host.getParameter (0), 2.0f);
    host.setParameter (0, -1.0f);
    EXPECT_EQ (host.getParameter (0), 0.0f);

    juce::StringArray presets;
    host.getPresetList (presets);
    EXPECT_EQ (presets, juce::StringArray ({ "Quiet", "Loud" }));
    // Choosing a preset writes its values over the parameters and also tells the object which
    // preset it was, seen at offset 622108.
    host.setCurrentPreset (1);
    EXPECT_EQ (host.getParameter (0), 1.5f);
    EXPECT_EQ (host.getParameter (1), 5000.0f);
    EXPECT_EQ (field<int> (host, 622108), 1);

    host.onControl (1, 300.0f);
    EXPECT_EQ (field<int> (host, 622100), 1);
    EXPECT_EQ (field<float> (host, 622104), 300.0f);

    Block block;
    ASSERT_TRUE (block.runThrough (host));
    // The gain of 1.5 comes from the preset chosen above, so 0.25 becomes 0.375. The third output
    // holds 0.25 although the third input is silent, so the mini plugin must have written it
    // through the pointer the host passed on.
    EXPECT_EQ (block.out.getSample (0, 10), 0.25f * 1.5f);
    EXPECT_EQ (block.out.getSample (2, 10), 0.25f);
}

TEST (EffectHostTest, ImpossibleCountsAndUnterminatedTextsAreBounded)
{
    MiniPluginFolder plugins;
    plugins.install ("EffectImpossibleCounts", "MyEffect");
    Tuvane host;
    ASSERT_TRUE (host.isLoaded());

    // Whatever count the object claims, the host stops at 128. Index 127 is therefore the last
    // usable one, and reading 128 gives 0 without touching the object's array.
    EXPECT_EQ (host.getNumParameters(), 128);
    // A name without a terminator ends after 36 characters instead of running on into the next
    // field.
    EXPECT_EQ (host.getParameterName (1), juce::String::repeatedString ("x", 36));
    EXPECT_EQ (host.getParameter (128), 0.0f);
    host.setParameter (127, 5.0f);
    EXPECT_EQ (host.getParameter (127), 1.0f);

    juce::StringArray presets;
    host.getPresetList (presets);
    EXPECT_EQ (presets.size(), 128);
    EXPECT_EQ (presets[2], juce::String::repeatedString ("y", 36));

    // A preset counting 200 values, or a negative count, applies all 128 and no more.
    for (int preset : { 0, 1 })
    {
        // Set to something other than 0 first, so that reading 0 afterwards proves the preset
        // reached the last of the 128 slots.
        host.setParameter (127, 0.9f);
        host.setCurrentPreset (preset);
        EXPECT_EQ (host.getParameter (127), 0.0f) << preset;
    }
    host.setParameter (0, 0.9f);
    // Both lie just outside the range 0 to 127 and must change nothing, so parameter 0 keeps its
    // 0.9.
    host.setCurrentPreset (-1);
    host.setCurrentPreset (128);
    EXPECT_EQ (host.getParameter (0), 0.9f);
}

TEST (EffectHostTest, ADebugBuildIsToldByItsVersionWord)
{
    MiniPluginFolder plugins;
    plugins.install ("EffectDebugBuild", "MyEffect");
    Tuvane host;
    EXPECT_TRUE (host.isDebug());
    EXPECT_FALSE (host.isSynth());
    EXPECT_TRUE (host.isEffect());
}
} // namespace
