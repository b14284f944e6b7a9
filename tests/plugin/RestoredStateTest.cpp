// A document reopened in a host: the built bundle constructed, its state restored, its window
// opened, in that order, as a host does it.
#include "tests/plugin/InstalledBundle.h"
#include "tests/stress/HostChunk.h"
#include "tests/stress/HostWindow.h"
#include "tests/support/Heard.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 256;

struct Build
{
    const char* deliverable;
    /** The default mini plugin, whose one control is "Volume", and the restored one, "Level". */
    const char* defaultFixture;
    const char* defaultName;
    const char* restoredFixture;
    bool synth;

    friend void PrintTo (const Build& b, std::ostream* os) { *os << b.deliverable; }
};

class Vst3RestoredStateTest : public testing::TestWithParam<Build>
{
};

TEST_P (Vst3RestoredStateTest, OpeningTheWindowPlaysTheRestoredMiniPluginWithItsValues)
{
    const auto& b = GetParam();
    const InstalledBundle installed (b.deliverable, b.defaultFixture, b.defaultName);
    ASSERT_TRUE (juce::File (VEMO_FIXTURES_DIR)
                     .getChildFile (juce::String (b.restoredFixture) + ".dylib")
                     .copyFileTo (installed.folder.getChildFile ("Restored.dylib")));
    juce::String error;
    auto instance = installed.load (48000.0, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;
    auto& first = *instance->getParameters()[0];
    ASSERT_EQ (first.getName (32), "Volume");
    const float unrestored = heard (*instance, b.synth, blockSize);
    ASSERT_GT (unrestored, 0.1f);

    // The document was saved while "Restored" played with its level at 0.25.
    const auto chunk = HostChunk::chunkFor (
        HostChunk::componentFromXml ("<MYPLUGINSETTINGS uiWidth=\"400\" uiHeight=\"250\" plugin=\"Restored\" "
                                     "Level=\"0.25\"/>"));
    instance->setStateInformation (chunk.getData(), (int) chunk.getSize());

    auto window = std::make_unique<HostWindow> (instance->createEditorIfNeeded());
    ASSERT_NE (window->getContentComponent(), nullptr);
    EXPECT_TRUE (HostWindow::runUntil ([&] { return first.getName (32) == "Level"; }))
        << "the host sees the control " << first.getName (32);
    EXPECT_NEAR (heard (*instance, b.synth, blockSize), 0.25f * unrestored, 0.02f * unrestored);

    // Saved again, the document names the restored mini plugin and its value.
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    const auto component = HostChunk::componentState (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("plugin"), "Restored");
    EXPECT_NEAR (xml->getDoubleAttribute ("Level"), 0.25, 1e-6);
    window = nullptr;
}

INSTANTIATE_TEST_SUITE_P (Deliverables, Vst3RestoredStateTest,
                          testing::Values (Build{ "Tuvane", "Effect", "MyEffect", "EffectLevel", false },
                                           Build{ "Orvane", "Synth", "MySynth", "SynthLevel", true }),
                          [] (const auto& info) { return std::string (info.param.deliverable); });
} // namespace
