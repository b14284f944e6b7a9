/*
 * Measures the example sounds and MIDI pieces in the two resource folders that the build names,
 * and compares them with what the player and the listener rely on. Sounds are decoded whole into
 * memory by read(), then judged by length, level, pitch, stereo image and the seam between their
 * end and start. Pieces are read as MIDI files and held against the metre, tempo, bar count and
 * track number in PIECE. The tests share nothing but the folder constants and can run in any
 * order.
 */
#include "engine/player/Piece.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
const juce::File effectResources{ VEMO_EFFECT_RESOURCES };
const juce::File synthResources{ VEMO_SYNTH_RESOURCES };

struct Sound
{
    juce::AudioBuffer<float> samples;
    double rate = 0.0;
};

// A file that can't be opened as audio gives a Sound with no samples and a rate of 0, not a
// failure here. Asserting on the sample count is how a test tells the difference.
Sound read (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    Sound sound;
    if (reader == nullptr)
        return sound;
    sound.rate = reader->sampleRate;
    // The buffer must have its full size before the read, which fills the channels and samples
    // that are already there.
    sound.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&sound.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return sound;
}

float rms (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    return b.getRMSLevel (channel, start, length);
}

/** The frequency of a steady tone, from its upward zero crossings. */
double pitchOf (const Sound& s)
{
    const float* x = s.samples.getReadPointer (0);
    // The first crossing only marks where counting starts, so crossings is the number of whole
    // periods between first and last. Crossings at samples 100, 200 and 300 at 44100 Hz give 2 *
    // 44100 / 200 = 441 Hz.
    int first = -1, last = -1, crossings = 0;
    for (int i = 1; i < s.samples.getNumSamples(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            if (first < 0)
                first = i;
            else
                ++crossings;
            last = i;
        }
    // With fewer than two crossings first and last are the same, or both unset, and the division
    // would be by zero.
    return crossings > 0 ? crossings * s.rate / (last - first) : 0.0;
}

//==============================================================================
TEST (ExampleMaterial, EveryExampleSoundIsShortAudibleAndLoopsWithoutAClick)
{
    struct Case
    {
        const char* name;
        int channels;
    };
    const Case cases[] = { { "acousticguitar.wav", 1 }, { "ainttalkinboutcode.wav", 1 }, { "constanttone.wav", 1 },
                           { "drumpattern.wav", 0 },    { "drumwithnoise.wav", 0 },      { "drumwithreverb.wav", 0 },
                           { "electricguitar.wav", 1 }, { "leftrightEP.wav", 2 },        { "leftrightsynth.wav", 2 },
                           { "mandolin.wav", 1 },       { "metronome.wav", 1 },          { "sawtooth.wav", 1 },
                           { "sine.wav", 1 },           { "stereosynth.wav", 2 } }; // 0: one or two channels
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = effectResources.getChildFile (c.name);
        // A missing file ends the whole test, so the sounds after it in the list are not looked at
        // in that run.
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_LT (file.getSize(), 1024 * 1024) << "kept small";

        const auto s = read (file);
        ASSERT_GT (s.samples.getNumSamples(), 0);
        if (c.channels > 0)
        {
            EXPECT_EQ (s.samples.getNumChannels(), c.channels);
        }
        const double seconds = s.samples.getNumSamples() / s.rate;
        EXPECT_GE (seconds, 1.0);
        EXPECT_LE (seconds, 12.0);

        for (int ch = 0; ch < s.samples.getNumChannels(); ++ch)
        {
            const float* x = s.samples.getReadPointer (ch);
            const int n = s.samples.getNumSamples();
            // The magnitude is the largest absolute sample, so a negative peak counts as much as a
            // positive one.
            const float peak = s.samples.getMagnitude (ch, 0, n);
            EXPECT_GT (peak, 0.1f) << "channel " << ch;
            EXPECT_LT (peak, 0.999f) << "channel " << ch << " clips";

            // Going round from the end to the start is a step like any other in the sound.
            std::vector<float> steps;
            for (int i = 1; i < n; ++i)
                steps.push_back (std::abs (x[i] - x[i - 1]));
            std::sort (steps.begin(), steps.end());
            // The step that 99.9 percent of the steps do not exceed. One second at 44100 Hz has
            // 44099 steps and takes index 44054, leaving the 44 largest above it, so a few sharp
            // attacks cannot widen the limit.
            const float typicalLargeStep = steps[(size_t) ((double) steps.size() * 0.999)];
            // The floor of 0.002 keeps a very smooth or quiet sound from failing over a seam too
            // small to matter.
            EXPECT_LE (std::abs (x[0] - x[n - 1]), std::max (typicalLargeStep, 0.002f)) << "channel " << ch;
        }
    }
}

TEST (ExampleMaterial, TheSoundsAreWhatTheirNamesSay)
{
    const auto sine = read (effectResources.getChildFile ("sine.wav"));
    EXPECT_NEAR (pitchOf (sine), 440.0, 0.5);
    EXPECT_NEAR (pitchOf (read (effectResources.getChildFile ("constanttone.wav"))), 440.0, 0.5);
    // A pure tone: its level hardly moves from one tenth of a second to the next.
    const int tenth = (int) (sine.rate / 10);
    // A sine with a peak of 0.5 has an RMS of about 0.354. A tenth of a second holds 44 whole
    // periods of 440 Hz, so the level does not depend on where in a period the window starts. An
    // incomplete window at the end is left out.
    for (int at = 0; at + tenth <= sine.samples.getNumSamples(); at += tenth)
        EXPECT_NEAR (rms (sine.samples, 0, at, tenth), 0.5f / std::sqrt (2.0f), 0.01f);

    // Left, then right: the first half is heard on the left, the second on the right.
    for (const char* name : { "leftrightEP.wav", "leftrightsynth.wav" })
    {
        SCOPED_TRACE (name);
        const auto s = read (effectResources.getChildFile (name));
        // Asserted because the lines below read channel 1.
        ASSERT_EQ (s.samples.getNumChannels(), 2);
        const int half = s.samples.getNumSamples() / 2;
        // Each half is compared across the two channels, not with the other half, so the sound may
        // fade over its length and still pass. A factor of 4 is about 12 dB.
        EXPECT_GT (rms (s.samples, 0, 0, half), 4.0f * rms (s.samples, 1, 0, half));
        EXPECT_GT (rms (s.samples, 1, half, half), 4.0f * rms (s.samples, 0, half, half));
    }

    // The stereo synth differs between its sides; the metronome and the drums are mostly silence between hits.
    const auto stereo = read (effectResources.getChildFile ("stereosynth.wav"));
    juce::AudioBuffer<float> difference (1, stereo.samples.getNumSamples());
    difference.copyFrom (0, 0, stereo.samples, 0, 0, stereo.samples.getNumSamples());
    // Adding the right side with a gain of -1 leaves left minus right, which would be silence if
    // both sides were the same.
    difference.addFrom (0, 0, stereo.samples, 1, 0, stereo.samples.getNumSamples(), -1.0f);
    EXPECT_GT (rms (difference, 0, 0, difference.getNumSamples()), 0.02f);

    for (const char* name : { "metronome.wav", "drumpattern.wav" })
    {
        SCOPED_TRACE (name);
        const auto s = read (effectResources.getChildFile (name));
        // Windows of 10 ms, 441 samples at 44100 Hz, are short enough to fall between two hits.
        const int window = (int) (s.rate / 100);
        int quiet = 0, windows = 0;
        for (int at = 0; at + window <= s.samples.getNumSamples(); at += window, ++windows)
            quiet += rms (s.samples, 0, at, window) < 0.02f;
        // More than a fifth of the windows must be below 0.02. The division drops the remainder:
        // with 203 windows the limit is 40, so 41 quiet ones are needed.
        EXPECT_GT (quiet, windows / 5);
    }
}

TEST (ExampleMaterial, NineVoiceRecordings)
{
    // The search stays in the folder itself and goes by name pattern, so any further file called
    // voice-*.wav there changes the count checked below.
    const auto voices = effectResources.findChildFiles (juce::File::findFiles, false, "voice-*.wav");
    ASSERT_EQ (voices.size(), 9);
    for (const auto& file : voices)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto s = read (file);
        ASSERT_GT (s.samples.getNumSamples(), 0);
        const double seconds = s.samples.getNumSamples() / s.rate;
        EXPECT_GT (seconds, 1.0);
        EXPECT_LT (seconds, 10.0);
        EXPECT_GT (s.samples.getMagnitude (0, 0, s.samples.getNumSamples()), 0.3f);
    }
}

TEST (ExampleMaterial, ThePiecesHaveTheirMetreTempoBarsAndTracks)
{
    for (int index : { 0, 1 })
    {
        const auto& piece = PIECE[index];
        SCOPED_TRACE (piece.midiFile);
        juce::FileInputStream in (synthResources.getChildFile (piece.midiFile));
        ASSERT_TRUE (in.openedOk());
        juce::MidiFile file;
        ASSERT_TRUE (file.readFrom (in));
        // The track to play is the last one in the file, as track numbers start at 0.
        EXPECT_EQ (file.getNumTracks(), piece.track + 1);

        juce::MidiMessageSequence meta;
        file.findAllTimeSigEvents (meta);
        // Exactly one time signature, as PIECE has a single metre for the whole piece and a change
        // on the way would move the later bars.
        ASSERT_EQ (meta.getNumEvents(), 1);
        int numerator = 0, denominator = 0;
        meta.getEventPointer (0)->message.getTimeSignatureInfo (numerator, denominator);
        EXPECT_EQ (numerator, piece.beatsPerBar);
        EXPECT_EQ (denominator, piece.beatUnit);

        // Time stamps are in ticks until this call. It has to come before the end time and the
        // note times are read, since those are compared with seconds.
        file.convertTimestampTicksToSeconds();
        const auto* track = file.getTrack (piece.track);
        ASSERT_NE (track, nullptr);
        // The piece lasts its bars at the tempo the player counts in; a last note may ring a little on.
        const double beat = piece.barStart (2) / piece.beatsPerBar;
        // The start of the bar after the last one is the end of the piece.
        EXPECT_GE (track->getEndTime(), piece.barStart (piece.bars + 1) - 0.005);
        EXPECT_LE (track->getEndTime(), piece.barStart (piece.bars + 1) + beat);

        // The starting values lie outside any real piece, so the first note replaces both unless
        // it sits at 0, where lastNote is already right.
        double firstNote = 1.0e9, lastNote = 0.0;
        int notes = 0;
        for (const auto* event : *track)
            if (event->message.isNoteOn())
            {
                ++notes;
                firstNote = std::min (firstNote, event->message.getTimeStamp());
                lastNote = std::max (lastNote, event->message.getTimeStamp());
            }
        EXPECT_GT (notes, 100);
        EXPECT_LT (firstNote, piece.barStart (2));
        // The last bar must have a note starting in it, not just one held over from before.
        EXPECT_GE (lastNote, piece.barStart (piece.bars));
    }
}

TEST (ExampleMaterial, TheSecondPieceComesWithItsAccompanimentInTime)
{
    const auto& piece = PIECE[1];
    ASSERT_NE (piece.exampleAudio, nullptr);
    const auto band = read (synthResources.getChildFile (piece.exampleAudio));
    ASSERT_GT (band.samples.getNumSamples(), 0);
    EXPECT_LT (synthResources.getChildFile (piece.exampleAudio).getSize(), 4 * 1024 * 1024);
    // The recording must last as long as the piece's bars, to within a tenth of a second, or the
    // two would drift apart or end separately.
    EXPECT_NEAR (band.samples.getNumSamples() / band.rate, piece.barStart (piece.bars + 1), 0.1);

    // The band comes in on the bars of the piece: it is louder just after each bar starts than just
    // before. The windows allow for the few milliseconds of delay that the encoder adds.
    const int window = (int) (0.06 * band.rate), gap = (int) (0.02 * band.rate);
    double after = 0.0, before = 0.0;
    // Bar 1 is left out because it starts at 0 and the window before it would begin at a negative
    // sample.
    for (int bar = 2; bar < piece.bars; ++bar)
    {
        const int at = (int) (piece.barStart (bar) * band.rate);
        after += rms (band.samples, 0, at, window);
        // This window runs from 80 ms to 20 ms before the bar. The gap keeps the attack at the bar
        // line out of it if the music comes slightly early.
        before += rms (band.samples, 0, at - gap - window, window);
    }
    // The levels are summed over the bars, so a single bar without an accent does no harm as long
    // as the total is 1.3 times higher.
    EXPECT_GT (after, 1.3 * before);
}
} // namespace
