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

TEST (ReloadStressTest, EachRebuildPlaysItsNewCodeAndLeavesNothingBehind)
{
    MiniPluginFolder plugins;
    plugins.install ("Effect", "MyEffect");
    PluginAudioProcessor processor (IPlugin::Effect);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // The audio thread publishes what the last block did to its input. A block that finds the
    // mini plugin being swapped passes through; any other must be its input times one gain.
    std::atomic<bool> stop{ false }, bad{ false };
    std::atomic<float> lastGain{ -1.0f };
    std::atomic<long> blocks{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (int k = 0; !stop; ++k)
            {
                const int n = 1 + (k * 29) % 256;
                buffer.setSize (2, n, false, false, true);
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, n);
                processor.processBlock (buffer, midi);
                const float gain = buffer.getSample (0, 0) / level;
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        if (!(std::abs (buffer.getSample (c, i) / level - gain) < 1.0e-6f))
                            bad = true;
                lastGain = gain;
                ++blocks;
            }
        });

    auto waitForGain = [&] (float gain)
    {
        // Two whole blocks after the gain was set, so that the one being played then is over.
        for (;;)
        {
            const long seen = blocks;
            while (blocks < seen + 2)
                std::this_thread::yield();
            if (std::abs (lastGain.load() - gain) < 1.0e-6f)
                return;
        }
    };

    int descriptors = 0, mapped = 0;
    for (int k = 0; k < 40; ++k)
    {
        // A rebuild writes a new library over the old file; the loaded copy must not be it.
        const bool bare = k % 2 == 1;
        plugins.install (bare ? "BareEffect" : "Effect", "MyEffect");
        if (k % 4 == 3)
            processor.unloadMiniPlugin();
        ASSERT_TRUE (processor.loadMiniPlugin ("MyEffect", true)) << k;
        ASSERT_EQ (processor.getParameterName (0), bare ? "Gain (dB)" : "Volume") << k;

        const float gain = bare ? 1.0f + (float) k / 80.0f : 1.0f - (float) k / 80.0f;
        processor.setParameter (0, gain);
        waitForGain (gain);
        if (k == 1)
        {
            descriptors = OpenFiles::descriptors();
            mapped = OpenFiles::mappedBelow (plugins.folder);
        }
    }
    stop = true;
    audio.join();
    EXPECT_FALSE (bad) << "a block mixed two gains or came out damaged";
    EXPECT_EQ (OpenFiles::descriptors(), descriptors);
    EXPECT_EQ (OpenFiles::mappedBelow (plugins.folder), mapped);
    processor.unloadMiniPlugin();
    EXPECT_EQ (OpenFiles::mappedBelow (plugins.folder), 0);
    EXPECT_EQ (plugins.fileNames(), juce::StringArray ("MyEffect.dylib")) << "a private copy was left behind";
}

TEST (ReloadStressTest, ASynthReloadedMidNoteGoesOnPlaying)
{
    MiniPluginFolder plugins;
    plugins.install ("Synth", "MySynth");
    PluginAudioProcessor processor (IPlugin::Synth);
    processor.setRateAndBufferSizeDetails (44100.0, 128);
    processor.prepareToPlay (44100.0, 128);
    processor.loadMiniPlugin ("MySynth", true);

    std::atomic<bool> stop{ false }, bad{ false };
    std::atomic<long> sounding{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            for (int k = 0; !stop; ++k)
            {
                buffer.clear();
                if (k % 8 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k % 24, (juce::uint8) 100), 0);
                if (k % 8 == 4)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                processor.processBlock (buffer, midi);
                midi.clear();
                const float peak = buffer.getMagnitude (0, 128);
                if (!std::isfinite (peak) || peak > 32.0f)
                    bad = true;
                if (peak > 0.0f)
                    ++sounding;
            }
        });
    for (int k = 0; k < 30; ++k)
    {
        plugins.install ("Synth", "MySynth");
        ASSERT_TRUE (processor.loadMiniPlugin ("MySynth", true)) << k;
        const long before = sounding;
        while (sounding < before + 4)
            std::this_thread::yield();
    }
    stop = true;
    audio.join();
    EXPECT_FALSE (bad);
    EXPECT_EQ (plugins.fileNames(), juce::StringArray ("MySynth.dylib"));
}
} // namespace
