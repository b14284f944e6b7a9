/*
 * Checks how a recorded impulse response becomes the level curves of a graph, and how its wave
 * file is read. blockSize chooses how many samples share one point, fill writes one series per
 * channel into the graph and marks it as updated, and read loads a file into a buffer with its
 * rate. The fill tests place single samples in silent buffers, so the expected count, time and
 * level of a point can be worked out by hand.
 */
#include "studio/impulse/ImpulseEnvelope.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace
{
using Code::ImpulseEnvelope::blockSize;

std::unique_ptr<vorla::Graph> emptyGraph() { return std::make_unique<vorla::Graph>(); }

TEST (ImpulseEnvelope, PointsPerBlockKeepEverySeriesWithinItsCapacity)
{
    struct Case
    {
        int samples, block;
    };
    // The sizes are powers of two, and here each is the smallest for which samples / block,
    // rounded down, is at most 44100. 88201 / 2 gives 44100 and stays at 2; 88202 / 2 gives 44101
    // and moves on to 4.
    const Case cases[] = { { 1, 1 },     { 44100, 1 }, { 44101, 2 }, { 88200, 2 },
                           { 88201, 2 }, { 88202, 4 }, { 96000, 4 }, { 480000, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ (blockSize (c.samples), c.block) << c.samples;
}

TEST (ImpulseEnvelope, OnePointPerSampleForASecondOfMono)
{
    juce::AudioBuffer<float> buffer (1, 44100);
    buffer.clear();
    buffer.setSample (0, 0, -0.8f);
    buffer.setSample (0, 100, 0.25f);
    auto graph = emptyGraph();
    ASSERT_TRUE (Code::ImpulseEnvelope::fill (*graph, buffer, 44100.0f));

    const auto& s = graph->data[0];
    // Asserted because the points read below must lie within the series.
    ASSERT_EQ (s.count, 44100u);
    EXPECT_EQ (graph->data[1].count, 0u);
    EXPECT_DOUBLE_EQ (s.items[0].x, 0.0);
    EXPECT_DOUBLE_EQ (s.items[0].y, 0.8f) << "the level, whatever the sign";
    // The time is worked out in float and then widened, so the expected value is too; a division
    // in double would differ in the last digits.
    EXPECT_DOUBLE_EQ (s.items[100].x, (double) (100.0f / 44100.0f));
    EXPECT_DOUBLE_EQ (s.items[100].y, 0.25f);
    EXPECT_TRUE (graph->updated);
    EXPECT_EQ (graph->dirty, 0);
}

TEST (ImpulseEnvelope, ALongResponseIsShownInBlocksUntilItDiesAway)
{
    // Stereo at 48 kHz, two seconds: four samples a point. An echo at 1.5 s on the right only.
    juce::AudioBuffer<float> buffer (2, 96000);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    // Sample 72002 is the third of block 18000, which covers 72000 to 72003. It lies off the
    // block's start to show that a point takes the loudest sample of its block.
    buffer.setSample (1, 72002, 0.5f);
    auto graph = emptyGraph();
    ASSERT_TRUE (Code::ImpulseEnvelope::fill (*graph, buffer, 48000.0f));

    for (int ch : { 0, 1 })
    {
        const auto& s = graph->data[ch];
        // Both channels end at the same point, although the left one has been silent since its
        // first sample: the last sound on either side decides.
        ASSERT_EQ (s.count, 72000u / 4 + 1) << "cut after the echo's block";
        EXPECT_DOUBLE_EQ (s.items[1].x, (double) (4.0f / 48000.0f));
    }
    EXPECT_FLOAT_EQ ((float) graph->data[1].items[18000].y, 0.5f);
    // A point stands at the start of its block, 72000 / 48000 = 1.5 s, not at the sample that gave
    // its level.
    EXPECT_FLOAT_EQ ((float) graph->data[1].items[18000].x, 1.5f);
    EXPECT_EQ (graph->data[0].items[18000].y, 0.0);
}

TEST (ImpulseEnvelope, TheFirstSecondIsAlwaysShownAndTheLastBlockMayBeShort)
{
    // Dies away after 0.3 s: still shown up to 1 s.
    juce::AudioBuffer<float> fading (1, 44100 * 3);
    fading.clear();
    // 13230 samples are 0.3 s at 44100 Hz.
    for (int s = 0; s < 13230; ++s)
        fading.setSample (0, s, 0.5f);
    auto graph = emptyGraph();
    ASSERT_TRUE (Code::ImpulseEnvelope::fill (*graph, fading, 44100.0f));
    const int b = blockSize (44100 * 3);
    EXPECT_EQ (b, 4);
    // The number of blocks that cover the first second, counting a part block as one: 44099 / 4 is
    // 11024, plus 1 is 11025.
    EXPECT_EQ (graph->data[0].count, (unsigned) ((44100 - 1) / b + 1));

    // Never quiet: shown to its end, the last block holding a single sample.
    juce::AudioBuffer<float> loud (1, 44101);
    for (int s = 0; s < 44101; ++s)
        loud.setSample (0, s, 0.01f);
    ASSERT_TRUE (Code::ImpulseEnvelope::fill (*graph, loud, 44100.0f));
    // 44101 samples at two a point make 22050 pairs and one sample left over. The same graph is
    // filled again, so the shorter series from before must have been replaced.
    EXPECT_EQ (graph->data[0].count, 22051u);
    EXPECT_DOUBLE_EQ (graph->data[0].items[22050].x, (double) (44100.0f / 44100.0f));
}

TEST (ImpulseEnvelope, AtMostFourChannelsAndAnEmptyBufferChangesNothing)
{
    juce::AudioBuffer<float> six (6, 10);
    six.clear();
    for (int ch = 0; ch < 6; ++ch)
        six.setSample (ch, 0, 0.1f * (float) (ch + 1));
    auto graph = emptyGraph();
    ASSERT_TRUE (Code::ImpulseEnvelope::fill (*graph, six, 44100.0f));
    // The graph takes four series; channels five and six are left out without making the call
    // fail.
    for (int ch = 0; ch < 4; ++ch)
    {
        EXPECT_EQ (graph->data[ch].count, 10u);
        EXPECT_FLOAT_EQ ((float) graph->data[ch].items[0].y, 0.1f * (float) (ch + 1));
    }

    // Reset by hand, so that a true value afterwards could only come from the call with the empty
    // buffer.
    graph->updated = false;
    juce::AudioBuffer<float> none (2, 0);
    EXPECT_FALSE (Code::ImpulseEnvelope::fill (*graph, none, 44100.0f));
    EXPECT_EQ (graph->data[0].count, 10u);
    EXPECT_FALSE (graph->updated);
}

TEST (ImpulseEnvelope, OnlyAReadableWaveFileIsRead)
{
    const auto folder = juce::File::createTempFile ("impulse");
    folder.createDirectory();
    const auto good = folder.getChildFile ("ImpulseResponse.wav");
    {
        juce::WavAudioFormat wav;
        // The writer takes over the stream. Both end with these braces, which completes the file
        // and closes it before it is read below.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (good), 48000.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> b (2, 1000);
        b.clear();
        b.setSample (1, 500, 0.5f);
        writer->writeFromAudioSampleBuffer (b, 0, 1000);
    }
    folder.getChildFile ("noise.wav").replaceWithText ("RIFF0000WAVEnothing");

    // Starts with the wrong size, to show that read sets the channels and length itself.
    juce::AudioBuffer<float> samples (1, 1);
    double rate = 0.0;
    ASSERT_TRUE (Code::ImpulseEnvelope::read (good, samples, rate));
    EXPECT_EQ (samples.getNumChannels(), 2);
    EXPECT_EQ (samples.getNumSamples(), 1000);
    EXPECT_EQ (rate, 48000.0);
    // Writing with 16 bits rounds to steps of about 0.00003, well within this tolerance.
    EXPECT_NEAR (samples.getSample (1, 500), 0.5f, 1.0e-4f);

    for (const char* name : { "noise.wav", "missing.wav" })
    {
        EXPECT_FALSE (Code::ImpulseEnvelope::read (folder.getChildFile (name), samples, rate)) << name;
        // A failed read leaves the buffer as it was, here still holding the good file's 1000
        // samples.
        EXPECT_EQ (samples.getNumSamples(), 1000) << name;
    }
    folder.deleteRecursively();
}
} // namespace
