// Makes the example material that the plug-ins carry in their bundles: the effect's example sounds
// and voice recordings, the synth's two example pieces and the second piece's accompaniment.
//
//   vemo_example_maker <effect resources> <synth resources> <work folder> <voice recording>...
//
// The voice recordings come in as raw speech; the maker tidies them and writes each under the name
// of its raw file without the "raw-" prefix. The first one is the phrase of "ainttalkinboutcode.wav".

#include "Instruments.h"
#include "Loop.h"
#include "Score.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

using namespace Instruments;

namespace
{
constexpr double rate = 44100.0;
constexpr double twoPi = 6.283185307179586;

// Equal temperament from note 69 at 440 Hz, doubling with each 12 notes: 57 gives 220 Hz.
double midiHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

bool write (const Loop& loop, const juce::File& file)
{
    // A juce::FileOutputStream appends to an existing file, so the old one has to go first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (!stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), loop.rate(), (unsigned) loop.channels(), 16, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream from here on, so the unique_ptr must let go or it would be
    // deleted twice. On the earlier returns the stream is still ours and is freed here.
    stream.release();

    std::vector<const float*> channels;
    for (int c = 0; c < loop.channels(); ++c)
        channels.push_back (loop.channel (c));
    // JUCE's channel lists end with a null. It isn't counted in the channel number passed below.
    channels.push_back (nullptr);
    return writer->writeFromFloatArrays (channels.data(), loop.channels(), loop.frames());
}

/** Bars of 4/4 at a tempo, as a loop length in frames. */
int barsAt (double bpm, int bars) { return (int) std::lround (rate * 60.0 / bpm * 4 * bars); }

//==============================================================================
Loop drumPattern (int channels, std::uint32_t seed)
{
    // Hits are placed in beats from 0 to 8 and the loop lasts 4 seconds. The last snare, at beat
    // 7.75, starts at 3.875 s, and whatever rings past the end lands on the first kick.
    constexpr double beat = 0.5; // 120 bpm, two bars
    Loop loop (channels, barsAt (120, 2), rate);
    const auto k = kick (rate);
    for (double at : { 0.0, 1.5, 2.0, 4.0, 5.5, 6.0, 6.75 })
        loop.add (at * beat, k, 0.9f, 0.9f);
    // A fresh seed for each hit keeps the noise from being identical. The hats carry on counting:
    // from seed 41 the snares take 41 to 45 and the hats 46 to 61.
    for (double at : { 1.0, 3.0, 5.0, 7.0, 7.75 })
        loop.add (at * beat, snare (rate, seed++), at == 7.75 ? 0.35f : 0.6f, at == 7.75 ? 0.35f : 0.6f);
    for (int eighth = 0; eighth < 16; ++eighth)
    {
        // The last eighth of each bar is the open hat.
        const bool open = eighth == 7 || eighth == 15;
        // On-beat hats lean left and off-beat hats lean right. In a mono loop the left gain alone
        // counts, because the stereo add skips a missing second channel.
        loop.add (eighth * beat / 2, hat (rate, open, seed++), eighth % 2 == 0 ? 0.32f : 0.2f,
                  eighth % 2 == 0 ? 0.26f : 0.24f);
    }
    // Returned without a set level: the callers normalise after their own mixing or reverb, and
    // normalising here as well would change the balance between kit and hiss.
    return loop;
}

Loop acousticGuitar()
{
    // Fingerpicked C, Am, F, G at 100 bpm, two beats each.
    constexpr double eighth = 60.0 / 100.0 / 2.0;
    Loop loop (1, barsAt (100, 2), rate);
    const std::vector<std::vector<int>> chords{
        { 48, 55, 60, 64 }, { 45, 52, 57, 60 }, { 41, 48, 53, 57 }, { 43, 50, 55, 59 }
    };
    // The order in which the chord's notes are picked: { 48, 55, 60, 64 } sounds as 48, 60, 55,
    // 64, with the low note louder.
    const int pattern[] = { 0, 2, 1, 3 };
    std::uint32_t seed = 11;
    for (size_t c = 0; c < chords.size(); ++c)
        for (int i = 0; i < 4; ++i)
        {
            const int string = i == 0 ? 0 : pattern[i];
            // Sixteen picks, 0.3 s apart, fill the 4.8 s loop. The last starts at 4.5 s, so its
            // ringing wraps under the first chord.
            loop.add (0, (double) (c * 4 + (size_t) i) * eighth,
                      guitar (rate, midiHz (chords[c][(size_t) string]), 2.2, seed++), i == 0 ? 0.9f : 0.6f);
        }
    loop.normalise (0.7f);
    return loop;
}

Loop electricGuitar()
{
    // A chugging riff on E with power chords, overdriven, at 120 bpm.
    constexpr double eighth = 0.25;
    Loop loop (1, barsAt (120, 2), rate);
    // One root per eighth. Each is stacked with its fifth and octave below, so 40 sounds as 40, 47
    // and 52.
    const int roots[] = { 40, 40, 40, 43, 40, 40, 45, 43, 40, 40, 40, 43, 47, 45, 43, 38 };
    std::uint32_t seed = 21;
    for (int i = 0; i < 16; ++i)
        for (int interval : { 0, 7, 12 })
            loop.add (0, i * eighth,
                      pluck (rate, midiHz (roots[i] + interval), i % 4 == 3 ? 0.4 : 0.22, 0.9f, 0.1f, 1.5f, seed++),
                      0.5f);
    // The level going into the tanh decides how hard it distorts, so it is fixed at a peak of 1
    // first. Changing this changes the tone, not just the loudness.
    loop.normalise (1.0f);
    // The curve has no memory, so one pass is enough; more would give the same result.
    loop.process (
        0, [] (float x) { return std::tanh (4.0f * x) * 0.8f; }, 1);
    auto cab = Biquad::lowPass (rate, 4200.0, 0.9);
    auto mid = Biquad::peak (rate, 900.0, 0.8, 4.0);
    // Both filters are captured by reference, since their state has to last from sample to sample
    // and from pass to pass. After the default three passes the start of the loop is filtered as
    // if the end had just played.
    loop.process (0, [&] (float x) { return mid.process (cab.process (x)); });
    loop.normalise (0.7f);
    return loop;
}

Loop mandolinTremolo()
{
    // A melody picked in sixteenths, two courses a touch apart, at 90 bpm.
    constexpr double sixteenth = 60.0 / 90.0 / 4.0;
    Loop loop (1, barsAt (90, 2), rate);
    const int melody[] = { 76, 74, 72, 74, 76, 79, 77, 76 }; // one note per beat
    std::uint32_t seed = 31;
    // Eight beats of four strokes make 32 sixteenths, exactly the two bars at 90 bpm. The first
    // stroke of a beat is accented, and each stroke has its own seed.
    for (int beat = 0; beat < 8; ++beat)
        for (int s = 0; s < 4; ++s)
            loop.add (0, (beat * 4 + s) * sixteenth, mandolin (rate, midiHz (melody[beat]), 0.6, seed++),
                      s == 0 ? 0.8f : 0.5f);
    loop.normalise (0.7f);
    return loop;
}

Loop leftRight (bool piano)
{
    // A phrase on the left, answered on the right, at 100 bpm.
    constexpr double beat = 0.6;
    Loop loop (2, barsAt (100, 2), rate);
    const int phrase[] = { 60, 64, 67, 72, 71, 67, 64, 62 };
    // Eight notes of 0.6 s fill the 4.8 s loop. The first four go fully left and the rest fully
    // right, so anything ringing over the seam stays on the right while the left begins again.
    for (int i = 0; i < 8; ++i)
    {
        const bool left = i < 4;
        const auto note = piano ? electricPiano (rate, midiHz (phrase[i]), beat * 0.9, 0.8f)
                                : synthLead (rate, midiHz (phrase[i]), beat * 0.8, 0.8f);
        loop.add (i * beat, note, left ? 1.0f : 0.0f, left ? 0.0f : 1.0f);
    }
    loop.normalise (0.7f);
    return loop;
}

Loop stereoSynth()
{
    // A wide pad: detuned saws on each side, each fitted to the loop so it repeats seamlessly.
    Loop loop (2, barsAt (120, 2), rate);
    const int chord[] = { 48, 55, 60, 64, 67 };
    for (int c = 0; c < 2; ++c)
    {
        // Samples are written straight into the channel, without the wrapping that add gives, so
        // the seam depends on each frequency fitting the loop.
        float* out = loop.channel (c);
        for (int note : chord)
        {
            // A 4-second loop allows steps of 0.25 Hz. For note 48 (130.81 Hz) the left pair
            // becomes 130.5 and 131.0 Hz, so the detuning survives the rounding and the beating
            // between them repeats with the loop too.
            const double f1 = loop.fit (midiHz (note) * (c == 0 ? 0.997 : 1.003));
            const double f2 = loop.fit (midiHz (note) * (c == 0 ? 1.002 : 0.998));
            for (int i = 0; i < loop.frames(); ++i)
            {
                const double t = i / rate;
                // fmod turns elapsed cycles into a phase from 0 to 1. On the right channel the
                // second saw starts half a cycle later, which makes the sides differ further.
                out[i] +=
                    0.1f
                    * (saw (std::fmod (f1 * t, 1.0), f1, rate) + saw (std::fmod (f2 * t + 0.5 * c, 1.0), f2, rate));
            }
        }
        // A slow swell that moves from side to side, once per loop.
        const double swell = 1.0 / (loop.frames() / rate);
        // The gain moves between 0.5 and 1.0, and the right side is half a cycle behind, so one
        // side is loudest when the other is quietest. A single cycle per loop brings it back to
        // where it began.
        for (int i = 0; i < loop.frames(); ++i)
            out[i] *= (float) (0.75 + 0.25 * std::sin (twoPi * swell * i / rate + (c == 0 ? 0.0 : 3.14159)));
        // Made anew for each channel, so the left side's filter state doesn't run into the right.
        auto warm = Biquad::lowPass (rate, 2400.0, 0.8);
        loop.process (c, [&] (float x) { return warm.process (x); });
    }
    loop.normalise (0.7f);
    return loop;
}

// The harmonics are relative strengths, with index 0 as the fundamental; the final normalise sets
// the actual peak.
Loop tone (double frequency, double seconds, const std::vector<float>& harmonics, float level)
{
    Loop loop (1, (int) std::lround (rate * seconds), rate);
    // Whole multiples of a fitted frequency also fit the loop, so fitting the fundamental is
    // enough for all harmonics. 440 Hz over 2 s is already 880 whole cycles and stays as it is.
    const double f = loop.fit (frequency);
    for (int i = 0; i < loop.frames(); ++i)
    {
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin (twoPi * f * (double) (h + 1) * i / rate);
        loop.channel (0)[i] = (float) v;
    }
    loop.normalise (level);
    return loop;
}

Loop sawtooth()
{
    Loop loop (1, (int) rate * 2, rate);
    // Over 2 seconds 110 Hz makes 220 whole cycles, so the phase is back at zero when the loop
    // restarts.
    const double f = loop.fit (110.0);
    for (int i = 0; i < loop.frames(); ++i)
        loop.channel (0)[i] = saw (std::fmod (f * i / rate, 1.0), f, rate);
    loop.normalise (0.5f);
    return loop;
}

Loop metronome()
{
    Loop loop (1, barsAt (120, 2), rate);
    // Beats 0 and 4, the first of each bar, pass true to click. There is no normalise here, so the
    // level is whatever click returns times 0.8.
    for (int beat = 0; beat < 8; ++beat)
        loop.add (0, beat * 0.5, click (rate, beat % 4 == 0), 0.8f);
    return loop;
}

Loop drumWithNoise()
{
    auto loop = drumPattern (1, 41);

    // A steady hiss under the kit: the noise repeats with the loop, and its tint is run until settled.
    Loop hiss (1, loop.frames(), rate);
    // A fixed seed and exactly one loop's length of noise: the same samples come round each time,
    // which is what lets the filter below settle.
    Noise noise (99);
    for (int i = 0; i < hiss.frames(); ++i)
        hiss.channel (0)[i] = noise.next();
    auto tint = Biquad::lowPass (rate, 5000.0, 0.6);
    hiss.process (0, [&] (float x) { return tint.process (x); });

    // Mixed after the hiss is filtered, so the tint doesn't dull the drums.
    for (int i = 0; i < loop.frames(); ++i)
        loop.channel (0)[i] = 0.8f * loop.channel (0)[i] + 0.12f * hiss.channel (0)[i];
    loop.normalise (0.7f);
    return loop;
}

Loop drumWithReverb()
{
    auto loop = drumPattern (2, 51);
    for (int c = 0; c < 2; ++c)
    {
        // Each side gets its own Room with a different second argument, 0 or 23, so the two
        // reverbs aren't the same. The default three passes carry the tail of the loop's end into
        // its start.
        Room room (rate, c * 23, 0.84f, 0.25f);
        loop.process (c, [&] (float x) { return 0.75f * x + 0.6f * room.process (x); });
    }
    loop.normalise (0.7f);
    return loop;
}

//==============================================================================
/** Speech from the synthesiser, tidied up: no silence at either end but a little breath, level set,
    and ends faded so that it loops without a click. */
Loop tidyVoice (const juce::File& raw)
{
    juce::WavAudioFormat wav;
    // The reader takes over the stream, and the true has it deleted as well if the file can't be
    // opened as WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (raw), true));
    if (reader == nullptr)
        return Loop (1, 1, rate);

    juce::AudioBuffer<float> speech (1, (int) reader->lengthInSamples);
    // The flags ask for the left channel alone, so a stereo recording comes out mono.
    reader->read (&speech, 0, speech.getNumSamples(), 0, true, false);
    const float* s = speech.getReadPointer (0);

    // Samples under 0.01 count as silence. The two indices can't pass each other, so a recording
    // that is quiet throughout still keeps one sample.
    int first = 0, last = speech.getNumSamples() - 1;
    while (first < last && std::abs (s[first]) < 0.01f)
        ++first;
    while (last > first && std::abs (s[last]) < 0.01f)
        --last;

    const double voiceRate = reader->sampleRate;
    // Silence left around the speech: at 16000 Hz that is 2400 frames before and 7200 after.
    const int before = (int) (0.15 * voiceRate), after = (int) (0.45 * voiceRate);
    // The loop keeps the recording's own rate, and write puts that rate in the file. Code that
    // mixes it with other sounds must convert it first, as talkingGroove does.
    Loop loop (1, before + (last - first + 1) + after, voiceRate);
    for (int i = first; i <= last; ++i)
        loop.channel (0)[before + i - first] = s[i];

    // Five milliseconds, or 80 samples at 16000 Hz. The silence on both sides is longer than the
    // fade, so the indices below stay inside the loop even when the speech is shorter than the
    // fade.
    const int fade = (int) (0.005 * voiceRate);
    for (int i = 0; i < fade; ++i)
    {
        loop.channel (0)[before + i] *= (float) i / fade;
        loop.channel (0)[before + (last - first) - i] *= (float) i / fade;
    }
    loop.normalise (0.85f);
    return loop;
}

Loop talkingGroove (const juce::File& phrase)
{
    // "Ain't talkin' 'bout code" over a two-bar groove at 100 bpm, the last word echoed.
    constexpr double beat = 0.6;
    auto voice = tidyVoice (phrase);
    std::vector<float> words (voice.channel (0), voice.channel (0) + voice.frames());
    Loop loop (1, barsAt (100, 2), rate);

    // The speech comes at its own rate; bring it to the loop's.
    std::vector<float> spoken ((size_t) (words.size() * rate / voice.rate()) + 1);
    // Linear interpolation. From 16000 to 44100 Hz, output sample 100 reads position 36.28, mixing
    // 72% of sample 36 with 28% of sample 37. The indices are clamped because the buffer is
    // rounded up by one and can read past the last word.
    for (size_t i = 0; i < spoken.size(); ++i)
    {
        const double at = i * voice.rate() / rate;
        const auto j = (size_t) at;
        const double frac = at - (double) j;
        spoken[i] = (float) ((1 - frac) * words[std::min (j, words.size() - 1)]
                             + frac * words[std::min (j + 1, words.size() - 1)]);
    }
    loop.add (0, 0.0, spoken, 0.9f);
    // The minimum keeps the iterator below from going before the start when the phrase is short.
    const size_t tail = std::min (spoken.size(), (size_t) (0.55 * rate));
    std::vector<float> echo (spoken.end() - (long) tail, spoken.end());
    // The echoes start at 2.7 s and 3.3 s, the second one quieter.
    loop.add (0, 4.5 * beat, echo, 0.5f);
    loop.add (0, 5.5 * beat, echo, 0.3f);

    const auto k = kick (rate);
    std::uint32_t seed = 61;
    for (double at : { 0.0, 1.75, 2.5, 4.0, 5.75, 6.5 })
        loop.add (0, at * beat, k, 0.7f);
    for (double at : { 1.0, 3.0, 5.0, 7.0 })
        loop.add (0, at * beat, snare (rate, seed++), 0.45f);
    for (int s = 0; s < 16; ++s)
        loop.add (0, s * beat / 2, hat (rate, false, seed++), 0.18f);
    const int bassLine[] = { 40, 40, 43, 45, 40, 40, 47, 45 };
    for (int b = 0; b < 8; ++b)
        loop.add (0, b * beat, bass (rate, midiHz (bassLine[b]), beat * 0.7, 0.8f), 0.5f);
    // Set last, because speech, echoes, drums and bass overlap and their sum isn't limited until
    // here.
    loop.normalise (0.75f);
    return loop;
}

//==============================================================================
/** The second piece's band, rendered from the same beats as its MIDI file so the two play together. */
Loop accompaniment (const Score::Piece& piece)
{
    // For 115 bars of 6 beats at 60/65/4 s this comes to about 159.2 s. The length comes from the
    // piece itself, so it follows any change to its bars or tempo.
    Loop loop (2, (int) std::lround (piece.length() * rate), rate);
    std::uint32_t seed = 71;
    for (const auto& n : piece.bass)
        loop.add (piece.seconds (n.beat), bass (rate, midiHz (n.pitch), piece.seconds (n.beats), n.velocity / 127.0f),
                  0.55f, 0.55f);
    for (const auto& n : piece.drums)
    {
        const float v = n.velocity / 127.0f;
        // Pitches without a case make no sound, so a new drum in the score needs its own line
        // here.
        switch (n.pitch)
        {
            case 36: loop.add (piece.seconds (n.beat), kick (rate), 0.7f * v, 0.7f * v); break;
            case 38: loop.add (piece.seconds (n.beat), snare (rate, seed++), 0.3f * v, 0.36f * v); break;
            case 70: loop.add (piece.seconds (n.beat), shaker (rate, seed++), 0.12f * v, 0.22f * v); break;
            default: break;
        }
    }
    for (int c = 0; c < 2; ++c)
    {
        Room room (rate, c * 23, 0.7f, 0.4f);
        // A single pass, so the opening isn't given the reverb left over from the closing bar,
        // unlike in drumWithReverb.
        loop.process (
            c, [&] (float x) { return x + 0.25f * room.process (x); }, 1);
    }
    loop.normalise (0.8f);
    return loop;
}

bool writeMidi (const Score::Piece& piece, bool conductor, const juce::File& file)
{
    // Removed first for the same reason as in write: the stream would append to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && Score::toMidi (piece, conductor).writeTo (out);
}
} // namespace

int main (int argc, char** argv)
{
    // The program name, three folders and the phrase make five; further voices are optional.
    if (argc < 5)
    {
        std::cerr
            << "usage: vemo_example_maker <effect resources> <synth resources> <work folder> <phrase> <voice>...\n";
        return 2;
    }
    const juce::File effect{ juce::String (argv[1]) }, synth{ juce::String (argv[2]) }, work{ juce::String (argv[3]) };
    for (const auto& folder : { effect, synth, work })
        folder.createDirectory();

    bool ok = true;
    // A failed file is reported and remembered but doesn't stop the run, so the remaining files
    // are still made and the exit code becomes 1.
    const auto save = [&] (const Loop& loop, const juce::File& file)
    {
        if (!write (loop, file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            ok = false;
        }
    };

    save (acousticGuitar(), effect.getChildFile ("acousticguitar.wav"));
    save (talkingGroove (juce::File{ juce::String (argv[4]) }), effect.getChildFile ("ainttalkinboutcode.wav"));
    save (tone (440.0, 2.0, { 1.0f, 0.3f, 0.12f, 0.05f }, 0.5f), effect.getChildFile ("constanttone.wav"));
    {
        // drumPattern leaves the level open, so it is set here before saving.
        auto drums = drumPattern (1, 1);
        drums.normalise (0.7f);
        save (drums, effect.getChildFile ("drumpattern.wav"));
    }
    save (drumWithNoise(), effect.getChildFile ("drumwithnoise.wav"));
    save (drumWithReverb(), effect.getChildFile ("drumwithreverb.wav"));
    save (electricGuitar(), effect.getChildFile ("electricguitar.wav"));
    save (leftRight (true), effect.getChildFile ("leftrightEP.wav"));
    save (leftRight (false), effect.getChildFile ("leftrightsynth.wav"));
    save (mandolinTremolo(), effect.getChildFile ("mandolin.wav"));
    save (metronome(), effect.getChildFile ("metronome.wav"));
    save (sawtooth(), effect.getChildFile ("sawtooth.wav"));
    save (tone (440.0, 2.0, { 1.0f }, 0.5f), effect.getChildFile ("sine.wav"));
    save (stereoSynth(), effect.getChildFile ("stereosynth.wav"));

    // Starts after the phrase, which is used in the groove and not saved by itself.
    for (int i = 5; i < argc; ++i)
    {
        const juce::File raw{ juce::String (argv[i]) };
        save (tidyVoice (raw), effect.getChildFile (raw.getFileName().fromFirstOccurrenceOf ("raw-", false, false)));
    }

    const auto waltz = Score::wireWaltz();
    const auto tide = Score::slowTide();
    // The write comes before "&& ok" so that it still runs after an earlier failure.
    ok = writeMidi (waltz, false, synth.getChildFile ("wirewaltz.mid")) && ok;
    ok = writeMidi (tide, true, synth.getChildFile ("slowtide.mid")) && ok;
    // Rendered from the same object as slowtide.mid, so both share one set of beats. It goes to
    // the work folder, not beside the MIDI files.
    save (accompaniment (tide), work.getChildFile ("slowtide.wav"));

    return ok ? 0 : 1;
}
