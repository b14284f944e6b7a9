/*
 * Drives a real PluginAudioProcessor block by block on the test thread, with no audio device.
 * ProcessorRun points the bundle lookup at a built plug-in, prepares the processor and owns the
 * buffers that each block passes through. One test records the bypassed output and compares the
 * file with a copy gathered from the same blocks. The other plays two pieces in turn on one
 * processor and counts allocations after a warm-up.
 */
#include "engine/PluginAudioProcessor.h"
#include "platform/PluginBundle.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
// At 48 kHz a block lasts 480 / 48000 = 10 ms, so 60 blocks are 0.6 s and 2000 blocks are 20 s.
constexpr int blockSize = 480;

/** The processor as the host runs it, with its bundle's Resources found in the build's bundles. */
struct ProcessorRun
{
    explicit ProcessorRun (IPlugin::Type type)
    {
        PluginBundle::useBundleAt (
            juce::File (VEMO_PLUGINS_DIR).getChildFile (type == IPlugin::Synth ? "Orvane.vst3" : "Tuvane.vst3"));
        processor = std::make_unique<PluginAudioProcessor> (type);
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        // Reserved up front and kept by clear(), so events that fit in these bytes don't make the
        // buffer grow during a block.
        midi.ensureSize (8192);
    }
    ~ProcessorRun()
    {
        // The processor goes first, so it never outlives the bundle setting it was built under.
        processor.reset();
        PluginBundle::useBundleAt ({});
    }

    void block()
    {
        midi.clear();
        // The buffer is both input and output; without clearing, the last block's output would be
        // fed back in as input.
        buffer.clear();
        processor->processBlock (buffer, midi);
    }

    std::unique_ptr<PluginAudioProcessor> processor;
    juce::AudioBuffer<float> buffer{ 2, blockSize };
    juce::MidiBuffer midi;
};

TEST (ProcessorExamples, ARecordingOfTheExampleAudioEqualsTheOutputBlockForBlock)
{
    ProcessorRun run (IPlugin::Effect);
    auto& p = *run.processor;
    p.suspended = true; // bypassed, the output is the example audio itself
    ASSERT_TRUE (p.player.loadResource ("drumpattern.wav"));
    p.player.transportSource.start();

    const auto file = juce::File::createTempFile (".wav");
    ASSERT_TRUE (p.recorder.startRecording (file, rate));
    juce::AudioBuffer<float> heard (2, 0);
    for (int i = 0; i < 60; ++i) // fits the writer's queue
    {
        run.block();
        // The state is read after the block has run, so only blocks that end while recording count
        // towards the expected length.
        if (p.recorder.recordState.load() != RecordState::recording)
            continue;
        const int at = heard.getNumSamples();
        heard.setSize (2, at + blockSize, true);
        for (int c = 0; c < 2; ++c)
            heard.copyFrom (c, at, run.buffer, c, 0, blockSize);
    }
    p.recorder.stopRecording();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, heard.getNumSamples()) << "a block is missing or extra";
    juce::AudioBuffer<float> recorded (2, heard.getNumSamples());
    reader->read (&recorded, 0, recorded.getNumSamples(), 0, true, true);
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < heard.getNumSamples(); ++s)
            worst = std::max (worst, std::abs (recorded.getSample (c, s) - heard.getSample (c, s)));
    // The tolerance is about 0.00003, one step of a 16-bit sample, which leaves room for rounding
    // only.
    EXPECT_LE (worst, 1.0f / 32767.0f);
    // Two silent signals would also match, so the example must really be heard.
    EXPECT_GT (heard.getMagnitude (0, heard.getNumSamples()), 0.1f);
    file.deleteFile();
}

TEST (ProcessorExamples, PlayingAPieceAllocatesNothingPerBlockOnceUnderWay)
{
    ProcessorRun run (IPlugin::Synth);
    auto& p = *run.processor;
    for (int index : { 0, 1 })
    {
        p.player.pieceIndex = index;
        p.player.loadMIDI (PIECE[index].midiFile);
        p.player.loadResource (PIECE[index].exampleAudio);
        p.player.setCurrentBar (2);
        p.player.resume = true;
        p.player.transportSource.start();
        // Half a second of blocks runs before the counter exists, keeping loading and start-up
        // allocations out of the count.
        for (int i = 0; i < 50; ++i)
            run.block();

        float loudest = 0.0f;
        AllocationCounter allocations;
        for (int i = 0; i < 2000; ++i)
        {
            run.block();
            loudest = std::max (loudest, run.buffer.getMagnitude (0, blockSize));
        }
        EXPECT_EQ (allocations.count(), 0) << "piece " << index;
        EXPECT_TRUE (p.player.playing) << "piece " << index;
        // A piece may have no example audio; the loudness check is then skipped.
        if (PIECE[index].exampleAudio != nullptr)
        {
            EXPECT_GT (loudest, 0.05f) << "the accompaniment is heard";
        }
        p.player.playing = false;
        // Gives the processor one block with playing off before the next piece is loaded.
        run.block();
    }
}
} // namespace
