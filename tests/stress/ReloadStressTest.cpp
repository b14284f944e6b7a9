// A mini plugin rebuilt and reloaded again and again while the audio thread plays, as a user does
// who presses Build many times in a row.
#include "engine/PluginAudioProcessor.h"
#include "tests/engine/MiniPluginFolder.h"
#include "tests/stress/OpenFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
constexpr float level = 0.25f;

/** A processor beside its mini plugin, played by an audio thread of its own until finish(). */
struct Playing
{
    Playing (IPlugin::Type type, const char* fixture, const char* name, double rate, int maxBlock)
        : installed (plugins.install (fixture, name))
        , processor (type)
        , maxBlock (maxBlock)
    {
        processor.setRateAndBufferSizeDetails (rate, maxBlock);
        processor.prepareToPlay (rate, maxBlock);
    }

    ~Playing() { finish(); }

    /** `block (k, buffer, midi)` fills block k, runs it and looks at what came out. */
    template <typename Block>
    void start (Block block)
    {
        audio = std::thread (
            [this, block]() mutable
            {
                juce::AudioBuffer<float> buffer (2, maxBlock);
                juce::MidiBuffer midi;
                for (int k = 0; !stop; ++k)
                {
                    block (k, buffer, midi);
                    midi.clear();
                    ++blocks;
                }
            });
    }

    /** Returns once `count` more blocks have been played. */
    void waitForBlocks (long count) const
    {
        const long seen = blocks;
        while (blocks < seen + count)
            std::this_thread::yield();
    }

    void finish()
    {
        stop = true;
        if (audio.joinable())
            audio.join();
    }

    MiniPluginFolder plugins;
    juce::File installed;
    PluginAudioProcessor processor;
    const int maxBlock;
    std::atomic<bool> stop{ false };
    std::atomic<long> blocks{ 0 };
    std::thread audio;
};

TEST (ReloadStressTest, EachRebuildPlaysItsNewCodeAndLeavesNothingBehind)
{
    // The audio thread publishes what the last block did to its input. A block that finds the
    // mini plugin being swapped passes through; any other must be its input times one gain.
    // (Declared first, so that they outlive the thread even when an assertion ends the test.)
    std::atomic<bool> bad{ false };
    std::atomic<float> lastGain{ -1.0f };
    Playing fx (IPlugin::Effect, "Effect", "MyEffect", 48000.0, 256);
    fx.start (
        [&] (int k, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
        {
            const int n = 1 + (k * 29) % 256;
            buffer.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, n);
            fx.processor.processBlock (buffer, midi);
            const float gain = buffer.getSample (0, 0) / level;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    if (!(std::abs (buffer.getSample (c, i) / level - gain) < 1.0e-6f))
                        bad = true;
            lastGain = gain;
        });

    int descriptors = 0, mapped = 0;
    for (int k = 0; k < 40; ++k)
    {
        // A rebuild writes a new library over the old file; the loaded copy must not be it.
        const bool bare = k % 2 == 1;
        fx.plugins.install (bare ? "BareEffect" : "Effect", "MyEffect");
        if (k % 4 == 3)
            fx.processor.unloadMiniPlugin();
        ASSERT_TRUE (fx.processor.loadMiniPlugin ("MyEffect", true)) << k;
        ASSERT_EQ (fx.processor.getParameterName (0), bare ? "Gain (dB)" : "Volume") << k;

        const float gain = bare ? 1.0f + (float) k / 80.0f : 1.0f - (float) k / 80.0f;
        fx.processor.setParameter (0, gain);
        // Two whole blocks after the gain was set, so that the one being played then is over.
        do
            fx.waitForBlocks (2);
        while (std::abs (lastGain.load() - gain) >= 1.0e-6f);

        if (k == 1)
        {
            descriptors = OpenFiles::descriptors();
            mapped = OpenFiles::mappedBelow (fx.plugins.folder);
        }
    }
    fx.finish();
    EXPECT_FALSE (bad) << "a block mixed two gains or came out damaged";
    EXPECT_EQ (OpenFiles::descriptors(), descriptors);
    EXPECT_EQ (OpenFiles::mappedBelow (fx.plugins.folder), mapped);
    fx.processor.unloadMiniPlugin();
    EXPECT_EQ (OpenFiles::mappedBelow (fx.plugins.folder), 0);
    EXPECT_EQ (fx.plugins.fileNames(), juce::StringArray ("MyEffect.dylib")) << "a private copy was left behind";
}

TEST (ReloadStressTest, ASynthReloadedMidNoteGoesOnPlaying)
{
    std::atomic<bool> bad{ false };
    std::atomic<long> sounding{ 0 };
    Playing synth (IPlugin::Synth, "Synth", "MySynth", 44100.0, 128);
    synth.processor.loadMiniPlugin ("MySynth", true);
    synth.start (
        [&] (int k, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
        {
            buffer.clear();
            if (k % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k % 24, (juce::uint8) 100), 0);
            if (k % 8 == 4)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            synth.processor.processBlock (buffer, midi);
            const float peak = buffer.getMagnitude (0, 128);
            if (!std::isfinite (peak) || peak > 32.0f)
                bad = true;
            if (peak > 0.0f)
                ++sounding;
        });
    for (int k = 0; k < 30; ++k)
    {
        synth.plugins.install ("Synth", "MySynth");
        ASSERT_TRUE (synth.processor.loadMiniPlugin ("MySynth", true)) << k;
        const long before = sounding;
        while (sounding < before + 4)
            std::this_thread::yield();
    }
    synth.finish();
    EXPECT_FALSE (bad);
    EXPECT_EQ (synth.plugins.fileNames(), juce::StringArray ("MySynth.dylib"));
}
} // namespace
