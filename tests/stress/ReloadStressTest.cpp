// A mini plugin rebuilt and reloaded again and again while the audio thread plays, as a user does
// who presses Build many times in a row.
#include "engine/DebugRecords.h"
#include "engine/PluginAudioProcessor.h"
#include "tests/engine/MiniPluginFolder.h"
#include "tests/stress/OpenFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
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
/** A window that reads all that the render thread hands it, as the real one does: the scope's
    debug samples, every point of the plot and the console text. Asked to, it holds the next plot
    until the test has swapped the library, and reads it only then. */
struct ReadingWindow : juce::AudioProcessorEditor, ProcessorWatcher
{
    explicit ReadingWindow (PluginAudioProcessor& p)
        : AudioProcessorEditor (p)
    {
    }
    void setParameters (MiniPlugin::Parameters*) override {}
    int getDisplayFlags() const override { return 1 | 2; } // the feed on, the scope's tab current
    void showSamples (const juce::AudioBuffer<float>&, const float* debugAudio, int debugCount, double) override
    {
        for (int i = 0; i < debugCount; ++i)
            if (debugAudio[i] != level)
                ++damaged;
        ++samplesShown;
    }
    void showGraph (vorla::Graph& graph) override
    {
        if (holdNextPlot.exchange (false))
        {
            holding = true;
            while (!swapped)
                std::this_thread::yield();
            holding = false;
        }
        double sum = 0;
        for (auto& series : graph.data.series)
            for (unsigned i = 0; i < DebugRecords::pointCount (series); ++i)
                sum += series.items[i].y;
        if (!std::isfinite (sum))
            ++damaged;
        ++graphsShown;
    }
    void showConsoleText (const char* text) override
    {
        if (std::strncmp (text, "block\n", 6) != 0)
            ++damaged;
        ++textsShown;
    }
    void setPlaybackState (bool) override {}
    void aboutToClose() override {}

    std::atomic<long> samplesShown{ 0 }, graphsShown{ 0 }, textsShown{ 0 }, damaged{ 0 };
    std::atomic<bool> holdNextPlot{ false }, holding{ false }, swapped{ false };
};

TEST (ReloadStressTest, LoadsAndUnloadsWhileBlocksHandTheirPlotAndConsoleToTheWindow)
{
    // Each block of this mini plugin prints, plots four full series and hands over debug audio;
    // the studio loads and unloads it (Build, Load, Unload) as fast as it can meanwhile. No block
    // may read the memory of a library that a load or an unload has closed.
    Playing fx (IPlugin::Effect, "EffectPlots", "Plots", 48000.0, 256);
    fx.processor.setEditorFactory ([] (PluginAudioProcessor& p) { return new ReadingWindow (p); });
    auto* window = dynamic_cast<ReadingWindow*> (fx.processor.createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (fx.processor.loadMiniPlugin ("Plots", true));
    fx.start (
        [&] (int, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
        {
            buffer.setSize (2, 256, false, false, true);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, 256);
            fx.processor.processBlock (buffer, midi);
        });

    // Every other swap falls into a block's hand-over to the window, which holds on until the
    // swap is over; the others come as soon as the library's blocks have reached the window.
    constexpr int rounds = 2000;
    for (int k = 0; k < rounds; ++k)
    {
        const bool held = k % 2 == 0;
        if (held)
        {
            window->swapped = false;
            window->holdNextPlot = true;
            while (!window->holding)
                std::this_thread::yield();
        }
        if (k % 4 == 0 || k % 3 == 0)
            fx.processor.unloadMiniPlugin();
        const bool loaded = fx.processor.loadMiniPlugin ("Plots", true);
        window->swapped = true;
        ASSERT_TRUE (loaded) << k;
        // The first plot after the load may still come from a block that began before it.
        const long shown = window->graphsShown;
        if (!held)
            while (window->graphsShown < shown + 2)
                std::this_thread::yield();
    }
    fx.finish();

    std::printf ("%d loads: %ld blocks; the window was shown %ld scope feeds, %ld plots, %ld texts\n", rounds,
                 fx.blocks.load(), window->samplesShown.load(), window->graphsShown.load(), window->textsShown.load());
    EXPECT_EQ (window->damaged, 0);
    EXPECT_GT (window->samplesShown, 0);
    EXPECT_GT (window->graphsShown, 0);
    EXPECT_GT (window->textsShown, 0);
    fx.processor.editorClosing (window);
    delete window;
}
} // namespace
