// The bundles installed for every user, in a folder that the user who runs the host may not write:
// each still plays its default mini plugin, and says why when it cannot.
#include "tests/plugin/InstalledBundle.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Deliverable
{
    const char* name;
    const char* miniPlugin;
    bool synth;

    friend void PrintTo (const Deliverable& d, std::ostream* os) { *os << d.name; }
};

/** The deliverable's bundle with the default mini plugin that the build made beside it, in a
    folder that is then made unwritable. */
class UnwritableFolderTest : public testing::TestWithParam<Deliverable>
{
protected:
    void install()
    {
        installed = std::make_unique<InstalledBundle> (GetParam().name, "", GetParam().miniPlugin);
        const auto name = juce::String (GetParam().miniPlugin) + ".dylib";
        ASSERT_TRUE (
            juce::File (VEMO_PLUGINS_DIR).getChildFile (name).copyFileTo (installed->folder.getChildFile (name)));
        contents = names();
        unwritable = std::make_unique<OrdinaryUser::UnwritableFolder> (installed->folder);
        ASSERT_FALSE (unwritable->canWrite());
    }

    void TearDown() override
    {
        instance = nullptr;
        unwritable = nullptr;
        installed = nullptr;
    }

    juce::StringArray names() const
    {
        juce::StringArray found;
        for (auto& f : installed->folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            found.add (f.getFileName());
        found.sort (false);
        return found;
    }

    /** Loads the bundle and returns what it printed on standard output meanwhile. */
    std::string load()
    {
        testing::internal::CaptureStdout();
        juce::String error;
        instance = installed->load (rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return testing::internal::GetCapturedStdout();
    }

    /** What the host hears. The effect: an impulse, then silence for 0.35 s; a dry pass gives
        nothing after the first sample, the default echo repeats it after 0.3 s. The synth: an A at
        full velocity for 0.05 s; the built-in sine reaches 1, the default piano at most its volume
        of one half. Returns the loudest sample after the impulse, or of the note. */
    float loudest()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        const int blocks = GetParam().synth ? 5 : (int) (0.35 * rate) / blockSize;
        for (int block = 0; block < blocks; ++block)
        {
            buffer.clear();
            if (block == 0)
            {
                if (GetParam().synth)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 0);
                else
                    buffer.setSample (0, 0, 1.0f), buffer.setSample (1, 0, 1.0f);
            }
            instance->processBlock (buffer, midi);
            midi.clear();
            for (int i = (block == 0 && !GetParam().synth) ? 1 : 0; i < blockSize; ++i)
                peak = juce::jmax (peak, std::abs (buffer.getSample (0, i)));
        }
        return peak;
    }

    std::unique_ptr<InstalledBundle> installed;
    std::unique_ptr<OrdinaryUser::UnwritableFolder> unwritable;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::StringArray contents;
};

TEST_P (UnwritableFolderTest, TheBundlePlaysItsDefaultMiniPluginAndLeavesTheFolderAsItWas)
{
    if (OrdinaryUser::ignoresPermissions())
        return OrdinaryUser::runCurrentTest();
    install();
    const auto printed = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (printed, "");

    // The host sees the mini plugin's first control and hears it.
    EXPECT_EQ (instance->getParameters()[0]->getName (64), GetParam().synth ? "Brightness" : "Time");
    const float peak = loudest();
    EXPECT_GT (peak, 0.05f);
    EXPECT_LT (peak, 0.6f);

    instance = nullptr;
    EXPECT_EQ (names(), contents);
}

INSTANTIATE_TEST_SUITE_P (Deliverables, UnwritableFolderTest,
                          testing::Values (Deliverable{ "Orvane", "MySynth", true },
                                           Deliverable{ "Tuvane", "MyEffect", false }),
                          [] (const auto& info) { return std::string (info.param.name); });

/** Nothing can be copied, not even into the temporary folder. The effect loads its default mini
    plugin silently, so all that the user learns is what the loader prints, which the synth shares. */
class NoCopyAnywhereTest : public UnwritableFolderTest
{
};

TEST_P (NoCopyAnywhereTest, TheHostSaysWhatWasRefusedAndPassesTheInputDry)
{
    if (OrdinaryUser::ignoresPermissions())
        return OrdinaryUser::runCurrentTest();
    install();
    const OrdinaryUser::OwnTemporaryFolder own;
    const auto& temporary = own.folder;
    const OrdinaryUser::UnwritableFolder noTemporary (temporary);
    const juce::String printed (load());
    ASSERT_NE (instance, nullptr);

    const auto library = juce::String (GetParam().miniPlugin) + ".dylib";
    EXPECT_TRUE (printed.startsWith ("Could not copy library (" + library + "): \n")) << printed;
    EXPECT_TRUE (printed.contains ("cannot create " + installed->folder.getFullPathName() + "/")) << printed;
    EXPECT_TRUE (
        printed.contains ("cannot create a private folder in " + temporary.getFullPathName() + ": Permission denied\n"))
        << printed;
    EXPECT_FALSE (printed.contains ("No such file")) << printed;
    EXPECT_TRUE (printed.endsWith ("\n")) << printed;

    // Nothing was loaded: the input passes dry.
    EXPECT_EQ (instance->getParameters()[0]->getName (64), "Control 1");
    EXPECT_EQ (loudest(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Effect, NoCopyAnywhereTest, testing::Values (Deliverable{ "Tuvane", "MyEffect", false }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
