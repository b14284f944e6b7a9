// The built bundles under the load a host puts on them: every common sample rate, blocks of any
// size, state and automation arriving while the audio thread runs, damaged state data, and more
// than one instance of each build in one process.
#include "tests/plugin/InstalledBundle.h"
#include "tests/stress/HostChunk.h"
#include "tests/stress/OpenFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <thread>

namespace
{
constexpr int maxBlock = 4096;
/** Sizes a host may send in turn, the empty block included. */
const int blockSizes[] = { 0, 1, 7, 0, 64, 333, 1, 512, 1023, maxBlock, 2, 5, 0, 127 };

struct Instance
{
    Instance (const InstalledBundle& installed, double rate)
    {
        juce::String error;
        plugin = installed.load (rate, maxBlock, error);
        EXPECT_NE (plugin, nullptr) << error;
    }

    juce::AudioProcessorParameter& parameter (int i) { return *plugin->getParameters()[i]; }

    /** One block of `n` samples; `input (i)` fills sample i of both channels. */
    template <typename Input>
    juce::AudioBuffer<float>& run (int n, Input input)
    {
        buffer.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, input (i)), buffer.setSample (1, i, input (i));
        plugin->processBlock (buffer, midi);
        midi.clear();
        return buffer;
    }

    juce::AudioBuffer<float>& run (int n, float level = 0.0f)
    {
        return run (n, [level] (int) { return level; });
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        return block;
    }

    void restore (const juce::MemoryBlock& block)
    {
        plugin->setStateInformation (block.getData(), (int) block.getSize());
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer{ 2, maxBlock };
    juce::MidiBuffer midi;
};

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

/** The synth fixture's note, sample by sample, as it computes it at `rate`. */
struct FixtureNote
{
    FixtureNote (int pitch, float velocity, double rate)
        : increment ((float) (440.0 * std::pow (2.0, (pitch - 69) / 12.0) * 2.0 * M_PI / rate))
        , level (velocity)
    {
    }

    float next()
    {
        const float s = std::sin (phase) * level;
        phase = std::fmod (phase + increment, (float) (2.0 * M_PI));
        return s;
    }

    float increment, level, phase = 0;
};

const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

class RateTest : public testing::TestWithParam<double>
{
};

TEST_P (RateTest, TheEffectScalesEverySampleWhateverTheBlockSize)
{
    const InstalledBundle installed ("Tuvane", "BareEffect", "MyEffect");
    Instance tuvane (installed, GetParam());
    ASSERT_NE (tuvane.plugin, nullptr);
    tuvane.parameter (0).setValueNotifyingHost (0.75f); // gain 1.5
    tuvane.run (16);

    // A ramp that never repeats shows a sample lost, doubled or moved between blocks.
    long position = 0;
    for (int round = 0; round < 2; ++round)
        for (const int n : blockSizes)
        {
            auto ramp = [&position] (int i) { return (float) ((position + i) % 10007) / 10007.0f - 0.5f; };
            auto& out = tuvane.run (n, ramp);
            ASSERT_EQ (out.getNumSamples(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_FLOAT_EQ (out.getSample (1, i), 1.5f * ramp (i)) << "block of " << n << ", sample " << i;
            position += n;
        }
}

TEST_P (RateTest, ASynthNoteRunsOnUnbrokenAcrossBlocksOfEverySize)
{
    const InstalledBundle installed ("Orvane", "Synth", "MySynth");
    Instance orvane (installed, GetParam());
    ASSERT_NE (orvane.plugin, nullptr);

    orvane.midi.addEvent (juce::MidiMessage::noteOn (1, 81, (juce::uint8) 100), 0);
    FixtureNote note (81, 100 / 127.0f, GetParam());
    // The note arrives with an empty block, and must still sound from the next one on.
    for (const int n : blockSizes)
    {
        auto& out = orvane.run (n);
        for (int i = 0; i < n; ++i)
        {
            const float expected = note.next();
            ASSERT_NEAR (out.getSample (0, i), expected, 1.0e-3f) << "block of " << n << ", sample " << i;
            ASSERT_EQ (out.getSample (1, i), out.getSample (0, i));
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, RateTest, testing::ValuesIn (rates),
                          [] (const auto& info) { return std::to_string ((int) info.param); });

/** The framework's trailer at the end of a component state: its private data, the length of that
    data as eight bytes, and a magic word. */
constexpr size_t trailerMagicLength = 15; // "JUCEPrivateData"

/** `component` with the eight bytes that give the trailer's length set to `length`. */
juce::MemoryBlock withTrailerLength (const juce::MemoryBlock& component, juce::uint64 length)
{
    auto damaged = component;
    const auto at = component.getSize() - trailerMagicLength - sizeof (length);
    length = juce::ByteOrder::swapIfBigEndian (length);
    damaged.copyFrom (&length, (int) at, sizeof (length));
    return damaged;
}

TEST (DamagedStateTest, NothingAHostHandsOverBreaksThePlugInOrTheStateBeforeIt)
{
    const InstalledBundle installed ("Tuvane", "BareEffect", "MyEffect");
    Instance tuvane (installed, 48000.0);
    ASSERT_NE (tuvane.plugin, nullptr);
    tuvane.parameter (0).setValueNotifyingHost (0.25f); // gain 0.5
    tuvane.parameter (1).setValueNotifyingHost (0.5f);
    tuvane.run (64);
    const auto good = tuvane.state();
    const auto component = HostChunk::componentState (good);
    ASSERT_GT (component.getSize(), 16u);
    // Our record (a magic word, the length of the text that follows, the text and its end) comes
    // first; the framework's trailer follows it. Damage may strike either, and the length written
    // in the trailer is trusted by nobody.
    const int ownLength = 8 + (int) juce::ByteOrder::littleEndianInt (component.begin() + 4) + 1;
    ASSERT_LT (ownLength + (int) (trailerMagicLength + 16), (int) component.getSize());
    ASSERT_EQ (
        juce::String::fromUTF8 (component.begin() + component.getSize() - trailerMagicLength, (int) trailerMagicLength),
        "JUCEPrivateData");

    std::vector<juce::MemoryBlock> damaged;
    for (size_t length = 0; length < component.getSize(); length += 1 + length / 8)
        damaged.emplace_back (component.getData(), length);
    // Lengths past the data, up to the largest, and just short of what fits.
    const auto size = (juce::uint64) component.getSize();
    for (const juce::uint64 length : { ~(juce::uint64) 0, (juce::uint64) 1 << 63, (juce::uint64) 1 << 32, size,
                                       size - 30, size - 31, size - 32, (juce::uint64) -31, (juce::uint64) -8 })
        damaged.push_back (withTrailerLength (component, length));
    juce::Random random (1234);
    for (int k = 0; k < 64; ++k)
    {
        juce::MemoryBlock noise ((size_t) random.nextInt (2000));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        damaged.push_back (noise);

        // Noise that ends in the trailer's magic word, with a random length before it.
        auto tail = noise;
        tail.append ("JUCEPrivateData", trailerMagicLength);
        damaged.push_back (tail);

        // Bytes changed anywhere: in our record, in the trailer, in its length or in its magic word.
        auto flipped = component;
        for (int f = 0; f < 1 + k % 8; ++f)
            flipped[random.nextInt ((int) component.getSize())] = (char) random.nextInt (256);
        damaged.push_back (flipped);
        auto inTrailer = component;
        for (int f = 0; f < 1 + k % 3; ++f)
            inTrailer[ownLength + random.nextInt ((int) component.getSize() - ownLength)] = (char) random.nextInt (256);
        damaged.push_back (inTrailer);
    }
    // Well formed, with values and names no saved state of ours holds.
    for (auto* text :
         { R"(<MYPLUGINSETTINGS plugin="../../../../tmp/x" uiWidth="-40" uiHeight="100000000" Gain="nan"/>)",
           R"(<MYPLUGINSETTINGS plugin="" Gain="1e39" Cutoff="-1e39"/>)",
           R"(<MYPLUGINSETTINGS plugin="MyEffect" Gain="inf" Gain_2="x"/>)", R"(<MYPLUGINSETTINGS/>)",
           R"(<OTHER Gain="2"/>)" })
        damaged.push_back (HostChunk::componentFromXml (text));

    const auto check = [&] (const juce::MemoryBlock& chunk)
    {
        tuvane.restore (chunk);
        ASSERT_TRUE (allFinite (tuvane.run (64, 0.5f))) << chunk.toBase64Encoding();
        auto again = tuvane.state(); // a damaged state never makes saving fail
        ASSERT_FALSE (HostChunk::componentState (again).isEmpty());
    };
    for (auto& block : damaged)
        check (HostChunk::chunkFor (block));

    // The host's own chunk around the component state, truncated and damaged too. Its text is the
    // host's to read, so the damage there stays printable; the component inside takes the rest.
    for (size_t length = 0; length < good.getSize(); length += 1 + length / 4)
        check (juce::MemoryBlock (good.getData(), length));
    for (int k = 0; k < 64; ++k)
    {
        auto flipped = good;
        for (int f = 0; f < 1 + k % 8; ++f)
            flipped[8 + random.nextInt ((int) good.getSize() - 9)] = (char) (0x20 + random.nextInt (0x5f));
        check (flipped);
    }

    // The good state still restores in full afterwards.
    tuvane.restore (good);
    EXPECT_FLOAT_EQ (tuvane.run (64, 0.5f).getSample (0, 10), 0.25f);
    EXPECT_EQ (tuvane.parameter (1).getText (tuvane.parameter (1).getValue(), 16),
               juce::String (20.0f + 0.5f * 19980.0f, 2));
    EXPECT_EQ (HostChunk::componentState (tuvane.state()), component);

    // A trailer whose length is damaged costs only the framework's own data: our record before it
    // still restores.
    tuvane.parameter (0).setValueNotifyingHost (1.0f);
    tuvane.run (64);
    tuvane.restore (HostChunk::chunkFor (withTrailerLength (component, ~(juce::uint64) 0)));
    EXPECT_FLOAT_EQ (tuvane.run (64, 0.5f).getSample (0, 10), 0.25f);
}

struct Build
{
    const char* deliverable;
    const char* fixture;
    const char* miniPlugin;

    friend void PrintTo (const Build& b, std::ostream* os) { *os << b.deliverable; }
};

const Build builds[] = { { "Tuvane", "BareEffect", "MyEffect" }, { "Orvane", "Synth", "MySynth" } };

class BuildStressTest : public testing::TestWithParam<Build>
{
};

TEST_P (BuildStressTest, StateCallsAndAutomationFromOtherThreadsWhileAudioRuns)
{
    const auto& b = GetParam();
    const InstalledBundle installed (b.deliverable, b.fixture, b.miniPlugin);
    Instance instance (installed, 48000.0);
    ASSERT_NE (instance.plugin, nullptr);
    const bool isSynth = juce::String (b.deliverable) == "Orvane";

    std::atomic<bool> stop{ false }, bad{ false };
    std::atomic<long> blocks{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (int k = 0; !stop; ++k)
            {
                const int n = 1 + (k * 37) % 256;
                buffer.setSize (2, n, false, false, true);
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, n);
                if (isSynth && k % 16 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k % 48, (juce::uint8) 90), 0);
                if (isSynth && k % 16 == 8)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                instance.plugin->processBlock (buffer, midi);
                midi.clear();
                // The effect's gain is at most 2; at most 32 of the synth's notes sound at full level.
                const float limit = isSynth ? 32.0f * 3.0f : 1.0f;
                if (!allFinite (buffer) || buffer.getMagnitude (0, n) > limit)
                    bad = true;
                ++blocks;
            }
        });
    std::thread automation (
        [&]
        {
            juce::Random random (7);
            while (!stop)
                for (int i = 0; i < 4; ++i)
                    instance.parameter (i).setValueNotifyingHost (random.nextFloat());
        });

    // State calls come from the message thread, as the format requires, while the others run.
    juce::MemoryBlock last;
    for (int k = 0; k < 300 || blocks < 2000; ++k)
    {
        last = instance.state();
        if (k % 3 == 0)
            instance.restore (last);
        if (k % 50 == 0)
            instance.plugin->getNumPrograms(), instance.plugin->setCurrentProgram (0);
    }
    stop = true;
    audio.join();
    automation.join();
    EXPECT_FALSE (bad) << "a block came out with a value no control allows";

    // What was saved last comes back whole, and a state saved now holds what the host set.
    instance.restore (last);
    EXPECT_EQ (HostChunk::componentState (instance.state()), HostChunk::componentState (last));
    instance.parameter (0).setValueNotifyingHost (0.125f);
    instance.run (32);
    const auto saved = instance.state();
    instance.parameter (0).setValueNotifyingHost (0.875f);
    instance.run (32);
    instance.restore (saved);
    instance.run (32);
    EXPECT_NEAR (instance.parameter (0).getValue(), 0.125f, 1.0e-6f);
}

TEST_P (BuildStressTest, StateCallsFromAHostsOwnThreadsWhileTheMessageLoopRuns)
{
    // Hosts save in the background and restore from worker threads. The test host hands each call
    // to its message thread's lock, so the main thread runs the message loop meanwhile, while audio
    // and automation go on.
    const auto& b = GetParam();
    const InstalledBundle installed (b.deliverable, b.fixture, b.miniPlugin);
    Instance instance (installed, 44100.0);
    ASSERT_NE (instance.plugin, nullptr);
    instance.parameter (0).setValueNotifyingHost (0.5f);
    instance.run (64);
    const auto first = instance.state();

    std::atomic<bool> stop{ false }, bad{ false };
    std::atomic<int> rounds{ 0 };
    std::vector<std::thread> threads;
    threads.emplace_back (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, maxBlock);
            juce::MidiBuffer midi;
            for (int k = 0; !stop; ++k)
            {
                const int n = blockSizes[k % (int) std::size (blockSizes)];
                buffer.setSize (2, n, false, false, true);
                buffer.clear();
                instance.plugin->processBlock (buffer, midi);
                if (!allFinite (buffer))
                    bad = true;
            }
        });
    threads.emplace_back (
        [&]
        {
            juce::Random random (11);
            while (!stop)
                instance.parameter (random.nextInt (4)).setValueNotifyingHost (random.nextFloat());
        });
    for (int worker = 0; worker < 2; ++worker)
        threads.emplace_back (
            [&, worker]
            {
                for (int k = 0; k < 60; ++k)
                {
                    const auto saved = instance.state();
                    if (HostChunk::componentState (saved).isEmpty())
                        bad = true;
                    if (worker == 0)
                        instance.restore (k % 2 == 0 ? first : saved);
                }
                ++rounds;
            });

    while (rounds < 2)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    stop = true;
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE (bad);

    // What was saved first still comes back whole.
    instance.restore (first);
    instance.run (32);
    EXPECT_EQ (HostChunk::componentState (instance.state()), HostChunk::componentState (first));
}

TEST_P (BuildStressTest, InstancesComeAndGoWithoutKeepingFilesOrLibraries)
{
    const auto& b = GetParam();
    const InstalledBundle installed (b.deliverable, b.fixture, b.miniPlugin);
    const auto cycle = [&]
    {
        Instance instance (installed, 96000.0);
        ASSERT_NE (instance.plugin, nullptr);
        instance.run (128, 0.5f);
        instance.restore (instance.state());
    };
    // The first instance opens what the process keeps for good (the bundle's module, the host's
    // caches); every later one returns all it took.
    cycle();
    const int descriptors = OpenFiles::descriptors();
    const int mapped = OpenFiles::mappedBelow (installed.folder);
    for (int k = 0; k < 6; ++k)
        cycle();
    EXPECT_EQ (OpenFiles::descriptors(), descriptors);
    EXPECT_EQ (OpenFiles::mappedBelow (installed.folder), mapped);
    const auto left = installed.folder.findChildFiles (juce::File::findFiles, false, "*.dylib");
    ASSERT_EQ (left.size(), 1) << "a private copy of the mini plugin was left behind";
    EXPECT_EQ (left[0].getFileName(), juce::String (b.miniPlugin) + ".dylib");
}

INSTANTIATE_TEST_SUITE_P (Builds, BuildStressTest, testing::ValuesIn (builds),
                          [] (const auto& info) { return std::string (info.param.deliverable); });

/** Runs `blocks` blocks of every instance, each on a thread of its own, all at once. */
void runTogether (std::vector<Instance*> instances, int blocks, float level)
{
    std::vector<std::thread> threads;
    for (auto* instance : instances)
        threads.emplace_back (
            [=]
            {
                for (int k = 0; k < blocks; ++k)
                    instance->run (1 + (k * 53) % 512, level);
            });
    for (auto& t : threads)
        t.join();
}

TEST (TwoInstancesTest, TwoOfEachBuildShareAFolderAndKeepTheirOwnControls)
{
    const InstalledBundle effects ("Tuvane", "BareEffect", "MyEffect");
    const InstalledBundle synths ("Orvane", "Synth", "MySynth");
    Instance a (effects, 48000.0), b (effects, 48000.0), c (synths, 48000.0), d (synths, 48000.0);
    for (auto* i : { &a, &b, &c, &d })
        ASSERT_NE (i->plugin, nullptr);

    a.parameter (0).setValueNotifyingHost (0.25f); // gain 0.5
    b.parameter (0).setValueNotifyingHost (1.0f);  // gain 2
    c.midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    runTogether ({ &a, &b, &c, &d }, 400, 0.25f);

    EXPECT_FLOAT_EQ (a.run (64, 0.25f).getSample (0, 9), 0.125f);
    EXPECT_FLOAT_EQ (b.run (64, 0.25f).getSample (0, 9), 0.5f);
    EXPECT_GT (c.run (512).getMagnitude (0, 512), 0.5f);
    EXPECT_EQ (d.run (512).getMagnitude (0, 512), 0.0f) << "a note for one instance sounded in the other";
}

TEST (TwoInstancesTest, EachFolderPlaysItsOwnMiniPlugin)
{
    // Two copies of each bundle, each beside a mini plugin of the same name: the effects differ,
    // the synths are separate files of the same code.
    const InstalledBundle bare ("Tuvane", "BareEffect", "MyEffect"), volume ("Tuvane", "Effect", "MyEffect");
    const InstalledBundle synthA ("Orvane", "Synth", "MySynth"), synthB ("Orvane", "Synth", "MySynth");
    Instance a (bare, 44100.0), b (volume, 44100.0), c (synthA, 44100.0), d (synthB, 44100.0);
    for (auto* i : { &a, &b, &c, &d })
        ASSERT_NE (i->plugin, nullptr);

    EXPECT_EQ (a.parameter (0).getName (32), "Gain (dB)");
    EXPECT_EQ (b.parameter (0).getName (32), "Volume");
    EXPECT_EQ (c.parameter (0).getName (32), "Volume");

    a.parameter (0).setValueNotifyingHost (1.0f); // gain 2
    b.parameter (0).setValueNotifyingHost (0.5f); // volume 0.5
    d.parameter (0).setValueNotifyingHost (0.5f);
    c.midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    d.midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    runTogether ({ &a, &b, &c, &d }, 400, 0.25f);
    EXPECT_FLOAT_EQ (a.run (64, 0.25f).getSample (1, 3), 0.5f);
    EXPECT_FLOAT_EQ (b.run (64, 0.25f).getSample (1, 3), 0.125f);

    // The same note in both synths, one at half volume.
    const auto& full = c.run (512);
    const auto& half = d.run (512);
    ASSERT_GT (full.getMagnitude (0, 512), 0.5f);
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (half.getSample (0, i), 0.5f * full.getSample (0, i), 1.0e-5f) << i;
}
} // namespace
