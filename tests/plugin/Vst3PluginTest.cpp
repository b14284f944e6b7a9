#include "tests/plugin/InstalledBundle.h"
#include "tests/stress/HostChunk.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Loaded
{
    Loaded (const char* deliverable, const char* fixture, const char* miniPlugin)
        : installed (deliverable, fixture, miniPlugin)
    {
        juce::String error;
        instance = installed.load (rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        buffer.clear();
    }

    /** One block with the host's input at `level` on both channels. */
    juce::AudioBuffer<float>& run (float level = 0.0f)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, blockSize);
        instance->processBlock (buffer, midi);
        midi.clear();
        return buffer;
    }

    juce::AudioProcessorParameter& parameter (int i) { return *instance->getParameters()[i]; }

    InstalledBundle installed;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> buffer{ 2, blockSize };
    juce::MidiBuffer midi;
};

float peak (const juce::AudioBuffer<float>& b) { return b.getMagnitude (0, b.getNumSamples()); }

TEST (Vst3EffectTest, PlaysTheMiniPluginAndMapsItsControlsAndPresetsForTheHost)
{
    // The fixture written from bare offsets: a gain (0..2 at 1), a cutoff (20..20000 at 440) and
    // presets Quiet (0.25, 1000) and Loud (1.5, 5000).
    Loaded tuvane ("Tuvane", "BareEffect", "MyEffect");
    ASSERT_NE (tuvane.instance, nullptr);

    auto& out = tuvane.run (0.25f);
    EXPECT_FLOAT_EQ (out.getSample (0, 100), 0.25f);
    EXPECT_FLOAT_EQ (out.getSample (1, 511), 0.25f);

    // The host sees our 128 controls first; the wrapper adds its own after them.
    ASSERT_GE (tuvane.instance->getParameters().size(), 128);
    EXPECT_EQ (tuvane.parameter (127).getName (64), "Control 128");
    EXPECT_EQ (tuvane.parameter (0).getName (64), "Gain (dB)");
    EXPECT_EQ (tuvane.parameter (1).getName (64), "Cutoff");
    EXPECT_EQ (tuvane.parameter (4).getName (64), "Control 5");
    EXPECT_FLOAT_EQ (tuvane.parameter (0).getValue(), 0.5f);
    EXPECT_EQ (tuvane.parameter (1).getText (tuvane.parameter (1).getValue(), 16), "440.00");

    // The host's 0..1 reaches the whole range, and a value it echoes back stays where it was.
    tuvane.parameter (0).setValueNotifyingHost (1.0f);
    tuvane.parameter (1).setValueNotifyingHost ((1000.0f - 20.0f) / 19980.0f);
    EXPECT_FLOAT_EQ (tuvane.run (0.25f).getSample (0, 100), 0.5f);
    for (int block = 0; block < 3; ++block)
        tuvane.run (0.25f);
    EXPECT_EQ (tuvane.parameter (1).getText (tuvane.parameter (1).getValue(), 16), "1000.00");
    EXPECT_FLOAT_EQ (tuvane.parameter (0).getValue(), 1.0f);

    ASSERT_EQ (tuvane.instance->getNumPrograms(), 2);
    EXPECT_EQ (tuvane.instance->getProgramName (1), "Loud");
    tuvane.instance->setCurrentProgram (1);
    EXPECT_FLOAT_EQ (tuvane.run (0.25f).getSample (0, 7), 0.25f * 1.5f);

    // The state keeps the values by name and brings them back.
    juce::MemoryBlock state;
    tuvane.instance->getStateInformation (state);
    tuvane.parameter (0).setValueNotifyingHost (0.9f);
    tuvane.parameter (1).setValueNotifyingHost (0.9f);
    EXPECT_FLOAT_EQ (tuvane.run (0.25f).getSample (0, 7), 0.25f * 1.8f);
    tuvane.instance->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (tuvane.run (0.25f).getSample (0, 7), 0.25f * 1.5f);
    EXPECT_EQ (tuvane.parameter (1).getText (tuvane.parameter (1).getValue(), 16), "5000.00");
}

TEST (Vst3EffectTest, WithoutAMiniPluginTheInputPassesThrough)
{
    Loaded tuvane ("Tuvane", "", "MyEffect");
    ASSERT_NE (tuvane.instance, nullptr);
    EXPECT_FLOAT_EQ (tuvane.run (0.5f).getSample (1, 3), 0.5f);
    EXPECT_EQ (tuvane.instance->getNumPrograms(), 0);
    EXPECT_EQ (tuvane.parameter (0).getName (64), "Control 1");
}

/** The attribute names of the state's element in the order its bytes hold them: the plug-in's own
    state is the framework's binary XML, a header of 8 bytes and then the text up to a zero byte. */
juce::StringArray attributeOrder (const juce::MemoryBlock& component)
{
    if (component.getSize() <= 8)
        return {};
    const auto* text = static_cast<const char*> (component.getData()) + 8;
    const auto xml = juce::String::fromUTF8 (text, (int) strnlen (text, component.getSize() - 8));
    auto element =
        xml.fromFirstOccurrenceOf ("<MYPLUGINSETTINGS", false, false).upToFirstOccurrenceOf (">", false, false);
    juce::StringArray names;
    // Each attribute is ` name="value"`; a value holds no raw quote.
    while (element.contains ("=\""))
    {
        names.add (element.upToFirstOccurrenceOf ("=\"", false, false).trim());
        element = element.fromFirstOccurrenceOf ("=\"", false, false).fromFirstOccurrenceOf ("\"", false, false);
    }
    return names;
}

TEST (Vst3EffectTest, TheSavedStateLeadsWithTheWindowSizeAndTheMiniPluginsName)
{
    // Stored by the host as bytes, the state is a format of its own: the element's own attributes
    // first, then the named controls in their order. "ui Width" and " ( ) " have no key of their own.
    Loaded tuvane ("Tuvane", "BareEffect", "MyEffect");
    ASSERT_NE (tuvane.instance, nullptr);
    juce::MemoryBlock chunk;
    tuvane.instance->getStateInformation (chunk);
    const auto component = HostChunk::componentState (chunk);
    EXPECT_EQ (attributeOrder (component).joinIntoString (" "), "uiWidth uiHeight plugin GaindB Cutoff");

    auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("uiWidth"), 400) << "no control takes the window's width";
    EXPECT_EQ (xml->getStringAttribute ("plugin"), "MyEffect");
}

/** What the synth fixture's note plays: a sine at the note's pitch, scaled by its velocity. */
std::vector<float> fixtureNote (int pitch, float velocity, int samples)
{
    const float increment = (float) (440.0 * std::pow (2.0, (pitch - 69) / 12.0) * 2.0 * M_PI / rate);
    std::vector<float> out ((size_t) samples);
    float phase = 0;
    for (auto& s : out)
    {
        s = std::sin (phase) * velocity;
        phase = std::fmod (phase + increment, (float) (2.0 * M_PI));
    }
    return out;
}

TEST (Vst3SynthTest, ThirtyTwoVoicesPlayTheMiniPluginsNotesAtOnce)
{
    Loaded orvane ("Orvane", "Synth", "MySynth");
    ASSERT_NE (orvane.instance, nullptr);
    EXPECT_TRUE (orvane.instance->acceptsMidi());
    EXPECT_EQ (peak (orvane.run()), 0.0f);

    const juce::uint8 velocity = 40;
    std::vector<float> expected (blockSize, 0.0f);
    for (int k = 0; k < 32; ++k)
    {
        orvane.midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k, velocity), 0);
        const auto note = fixtureNote (40 + k, velocity / 127.0f, blockSize);
        for (int i = 0; i < blockSize; ++i)
            expected[(size_t) i] += note[(size_t) i];
    }
    auto& out = orvane.run();
    for (int i = 0; i < blockSize; ++i)
    {
        ASSERT_NEAR (out.getSample (0, i), expected[(size_t) i], 1.0e-3f) << i;
        ASSERT_EQ (out.getSample (1, i), out.getSample (0, i)) << i;
    }

    // A 33rd note takes a voice from another, so no more than 32 sound.
    orvane.midi.addEvent (juce::MidiMessage::noteOn (1, 100, velocity), 0);
    orvane.run();
    EXPECT_LE (peak (orvane.run()), 32.0f * velocity / 127.0f);

    // The fixture's notes fade out after their stop and then end.
    for (int k = 0; k <= 32; ++k)
        orvane.midi.addEvent (juce::MidiMessage::noteOff (1, 40 + k), 0);
    orvane.midi.addEvent (juce::MidiMessage::noteOff (1, 100), 0);
    orvane.run();
    EXPECT_EQ (peak (orvane.run()), 0.0f);
}

struct Steady
{
    const char* deliverable;
    const char* fixture;
    const char* miniPlugin;
    bool notes;

    friend void PrintTo (const Steady& s, std::ostream* os) { *os << s.deliverable; }
};

class SteadyBlockTest : public testing::TestWithParam<Steady>
{
};

TEST_P (SteadyBlockTest, AllocatesNothing)
{
    const auto& c = GetParam();
    Loaded loaded (c.deliverable, c.fixture, c.miniPlugin);
    ASSERT_NE (loaded.instance, nullptr);
    if (c.notes)
        for (int k = 0; k < 32; ++k)
            loaded.midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k, (juce::uint8) 40), 0);
    for (int block = 0; block < 8; ++block)
        loaded.run (0.1f);

    long allocations = 0;
    for (int block = 0; block < 32; ++block)
    {
        const AllocationCounter counter;
        loaded.instance->processBlock (loaded.buffer, loaded.midi);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_GT (peak (loaded.buffer), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Deliverables, SteadyBlockTest,
                          testing::Values (Steady{ "Orvane", "Synth", "MySynth", true },
                                           Steady{ "Tuvane", "BareEffect", "MyEffect", false }),
                          [] (const auto& info) { return std::string (info.param.deliverable); });
} // namespace
