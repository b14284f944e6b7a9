/*
 * Checks that each built bundle, copied to a temporary folder beside a fixture library, loads as a
 * VST3 plug-in and reports the expected name, kind and stereo buses. The test body runs once for
 * each row at the end, whose fields supply both what is installed and what is expected.
 */
#include "tests/plugin/InstalledBundle.h"

#include <gtest/gtest.h>

namespace
{
struct Deliverable
{
    const char* name;
    bool isSynth;
    const char* fixture;
    const char* miniPlugin;

    friend void PrintTo (const Deliverable& d, std::ostream* os) { *os << d.name; }
};

class BundleTest : public testing::TestWithParam<Deliverable>
{
};

TEST_P (BundleTest, LoadsThroughTheVst3HostWithStereoInAndOut)
{
    // A bundle copied to another folder finds its mini plugin there.
    const InstalledBundle installed (GetParam().name, GetParam().fixture, GetParam().miniPlugin);
    juce::String error;
    // Declared after installed, so the instance is destroyed before the folder it was loaded from
    // is deleted.
    auto instance = Vst3Host::load (installed.bundle, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    EXPECT_EQ (instance->getName(), GetParam().name);
    EXPECT_EQ (instance->getPluginDescription().isInstrument, GetParam().isSynth);
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // This only asks about the layout; the instance keeps its stereo buses.
    EXPECT_FALSE (instance->checkBusesLayoutSupported (mono));
}

INSTANTIATE_TEST_SUITE_P (Deliverables, BundleTest,
                          testing::Values (Deliverable{ "Orvane", true, "Synth", "MySynth" },
                                           Deliverable{ "Tuvane", false, "Effect", "MyEffect" }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
