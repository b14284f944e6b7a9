/*
 * Builds two pieces as lists of notes timed in beats and turns a piece into a MIDI file. Both
 * builders walk through the bars, pick a chord by bar number and lay short figures over it; play
 * turns each figure's chord degrees into pitches through tone. The waltz fills just the synth
 * part, while the slow piece also fills controllers, bass and drums. toMidi converts beats to
 * ticks and writes the synth notes and controllers, leaving bass and drums to whoever renders the
 * piece as audio.
 */
#include "Score.h"

#include <array>

namespace Score
{
namespace
{
    using Chord = std::array<int, 4>; // root, third, fifth, seventh or octave, as MIDI notes

    // One note of a pattern, timed from the start of its bar and free of any key, so the same
    // figure fits every chord it is played over.
    struct Figure
    {
        double beat;
        double beats;
        int degree; // index into the chord's tones, 4 and up continue an octave higher
    };

    // Degree 5 of Dm { 62, 65, 69, 74 } is index 1 one octave up: 65 + 12 = 77. Degrees must not
    // be negative, as the index would be too. Where a chord's last tone is the octave, degrees 3
    // and 4 give the same pitch.
    int tone (const Chord& c, int degree) { return c[(size_t) (degree % 4)] + 12 * (degree / 4); }

    void play (std::vector<Note>& notes, double barStart, const Chord& chord, const std::vector<Figure>& figures,
               int octave, int velocity)
    {
        for (const auto& f : figures)
            notes.push_back ({ barStart + f.beat, f.beats, tone (chord, f.degree) + 12 * octave, velocity });
    }

    constexpr Chord Dm{ 62, 65, 69, 74 }, Bb{ 58, 62, 65, 70 }, Gm{ 55, 58, 62, 67 }, A{ 57, 61, 64, 69 },
        C{ 60, 64, 67, 72 }, F{ 53, 57, 60, 65 };
} // namespace

Piece wireWaltz()
{
    // A beat here is an eighth, half of a quarter at 117 bpm, so about 0.256 s.
    Piece p{ "Wire Waltz", 9, 8, 60.0 / 117.0 / 2.0, 36, {}, {}, {}, {} };

    // One chord per bar, looked up by bar number without a check: the rows add up to 4 + 8 + 8 + 8
    // + 7 + 1 = 36 and must keep matching the piece's bar count.
    const std::vector<Chord> chords{
        Dm, Bb, Gm, A,                 // intro
        Dm, Bb, Gm, A,  Dm, Bb, C,  A, // theme
        F,  C,  Dm, Bb, F,  C,  Gm, A, // middle
        Dm, Bb, Gm, A,  Dm, Bb, C,  A, // theme again
        Bb, C,  Dm, Bb, Gm, A,  A,     // the climb
        Dm                             // close
    };

    // Four-bar phrases, chosen by bar modulo 4. The lengths in each bar add up to 9 beats, so the
    // melody has no gaps and doesn't run into the next bar.
    const std::vector<std::vector<Figure>> theme{ { { 0, 4, 3 }, { 4, 2, 2 }, { 6, 3, 1 } },
                                                  { { 0, 3, 2 }, { 3, 3, 3 }, { 6, 3, 5 } },
                                                  { { 0, 6, 1 }, { 6, 3, 2 } },
                                                  { { 0, 2, 2 }, { 2, 1, 1 }, { 3, 6, 0 } } };
    const std::vector<std::vector<Figure>> middle{ { { 0, 3, 0 }, { 3, 3, 1 }, { 6, 3, 2 } },
                                                   { { 0, 9, 3 } },
                                                   { { 0, 3, 5 }, { 3, 3, 3 }, { 6, 3, 2 } },
                                                   { { 0, 6, 1 }, { 6, 3, 0 } } };
    const std::vector<Figure> climb{ { 0, 1, 3 }, { 1, 1, 2 }, { 2, 1, 1 }, { 3, 1, 2 },
                                     { 4, 1, 3 }, { 5, 1, 5 }, { 6, 2, 6 }, { 8, 1, 5 } };
    const std::vector<Figure> arpeggio{ { 0, 1, 0 }, { 1, 1, 1 }, { 2, 1, 2 }, { 3, 1, 1 }, { 4, 1, 2 },
                                        { 5, 1, 3 }, { 6, 1, 2 }, { 7, 1, 1 }, { 8, 1, 0 } };

    for (int bar = 0; bar < p.bars; ++bar)
    {
        const auto& chord = chords[(size_t) bar];
        const double start = bar * 9.0;
        const int phrase = bar % 4;

        // The -4 marks a low root and isn't passed to tone as a degree. On Dm the closing chord is
        // 38, 62, 65, 69 and 74, held for the whole bar.
        if (bar == p.bars - 1)
        {
            for (int d : { -4, 0, 1, 2, 4 })
                p.synth.push_back ({ start, 9.0, tone (chord, d < 0 ? 0 : d) - (d < 0 ? 24 : 0), 100 });
            break;
        }

        // Bass on the three big beats: root, fifth, octave.
        const int root = chord[0] - 24;
        p.synth.push_back ({ start, 3, root, 92 });
        p.synth.push_back ({ start + 3, 3, root + 7, 80 });
        p.synth.push_back ({ start + 6, 3, root + 12, 84 });

        play (p.synth, start, chord, arpeggio, -1, bar < 4 ? 58 : 66);

        // Sections start at bars 4, 12, 20 and 28, all multiples of 4, so each melody begins with
        // its first phrase. Moving a boundary by another amount would start it midway.
        if (bar >= 4 && bar < 12)
            play (p.synth, start, chord, theme[(size_t) phrase], 0, 100);
        else if (bar >= 12 && bar < 20)
            play (p.synth, start, chord, middle[(size_t) phrase], 0, 96);
        else if (bar >= 20 && bar < 28)
            play (p.synth, start, chord, theme[(size_t) phrase], 1, 104);
        else if (bar >= 28)
            play (p.synth, start, chord, climb, 0, 90 + 4 * (bar - 28));
    }
    return p;
}

Piece slowTide()
{
    Piece p{ "Slow Tide", 6, 4, 60.0 / 65.0 / 4.0, 115, {}, {}, {}, {} };

    constexpr Chord Cmaj7{ 60, 64, 67, 71 }, Am7{ 57, 60, 64, 67 }, Fmaj7{ 53, 57, 60, 64 }, G6{ 55, 59, 62, 64 },
        Em7{ 52, 55, 59, 62 }, Dm7{ 50, 53, 57, 60 }, G7{ 55, 59, 62, 65 };
    const std::vector<Chord> verse{ Cmaj7, Am7, Fmaj7, G6 };
    const std::vector<Chord> bridge{ Fmaj7, G6, Em7, Am7, Dm7, G7, Cmaj7, Cmaj7 };

    const std::vector<std::vector<Figure>> tune{ { { 0, 3, 6 }, { 3, 3, 5 } },
                                                 { { 0, 2, 5 }, { 2, 1, 6 }, { 3, 3, 7 } },
                                                 { { 0, 6, 7 } },
                                                 { { 0, 3, 6 }, { 3, 2, 5 }, { 5, 1, 4 } } };
    const std::vector<std::vector<Figure>> lift{ { { 0, 4, 7 }, { 4, 2, 6 } },
                                                 { { 0, 3, 5 }, { 3, 3, 6 } },
                                                 { { 0, 2, 7 }, { 2, 2, 6 }, { 4, 2, 5 } },
                                                 { { 0, 6, 4 } } };

    // Channel volume by bar. The last branch falls by 5 a bar, from 96 at bar 104 to 46 at bar
    // 114, so a longer ending would need a gentler slope to stay above zero.
    const auto level = [] (int bar)
    {
        if (bar < 8)
            return 70;
        if (bar < 40)
            return 100;
        if (bar < 72)
            return 118;
        if (bar < 104)
            return 104;
        return 96 - 5 * (bar - 104);
    };

    for (int bar = 0; bar < p.bars; ++bar)
    {
        const double start = bar * 6.0;
        // The 32 bars go through the eight bridge chords four times.
        const bool inBridge = bar >= 40 && bar < 72;
        const auto& chord = inBridge ? bridge[(size_t) ((bar - 40) % 8)] : verse[(size_t) (bar % 4)];
        // Bar 114 would fall on Fmaj7 in the verse cycle; this ends the piece on its home chord
        // instead.
        const auto& finalChord = bar == p.bars - 1 ? Cmaj7 : chord;

        // Volume is sent when it changes: at bars 0, 8, 40 and 72, then in each bar from 104. The
        // first test also keeps level from being asked about bar -1.
        if (bar == 0 || level (bar) != level (bar - 1))
            p.controllers.push_back ({ start, 7, level (bar) });

        // The pedal goes down with each chord and up just before the next.
        p.controllers.push_back ({ start, 64, 127 });
        // A quarter of a beat early, so the old chord is released before the next pedal press at
        // the bar line.
        p.controllers.push_back ({ start + 5.75, 64, 0 });

        // The chord is rolled from the bottom up, about 12 ms between notes.
        for (int d = 0; d < 4; ++d)
            p.synth.push_back ({ start + 0.05 * d, bar == p.bars - 1 ? 6.0 : 5.5, finalChord[(size_t) d], 80 });

        // The melody rests for the last two bars of each sixteen, such as 14 and 15, and moves up
        // an octave from bar 72.
        if (bar >= 8 && bar < 104 && bar % 16 < 14)
            play (p.synth, start, chord, (inBridge ? lift : tune)[(size_t) (bar % 4)], bar >= 72 ? 1 : 0, 100);

        // The band: bass on one and four, kick with it, a rim on four, a shaker on every beat.
        const int root = finalChord[0] - 24;
        // The last bar gets one long bass note and one kick; the continue skips the regular
        // pattern.
        if (bar == p.bars - 1)
        {
            p.bass.push_back ({ start, 6, root, 100 });
            p.drums.push_back ({ start, 1, 36, 110 });
            continue;
        }
        p.bass.push_back ({ start, 2.8, root, 100 });
        p.bass.push_back ({ start + 3, 2.8, bar % 2 == 0 ? root + 7 : root + 12, 90 });

        p.drums.push_back ({ start, 1, 36, 110 });
        if (bar >= 8 && bar < 108)
        {
            p.drums.push_back ({ start + 3, 1, 38, bar % 4 == 3 ? 100 : 75 });
            if (bar % 2 == 1)
                p.drums.push_back ({ start + 3, 1, 36, 85 });
        }
        for (int beat = 0; beat < 6; ++beat)
            p.drums.push_back ({ start + beat, 0.5, 70, beat % 3 == 0 ? 100 : 65 });
    }
    return p;
}

juce::MidiFile toMidi (const Piece& p, bool conductorTrack)
{
    constexpr int ticksPerQuarter = 960;
    // A beat unit of 8 counts eighths of a quarter-note tempo; otherwise the beat is the file's quarter.
    const double ticksPerBeat = p.beatUnit == 8 ? ticksPerQuarter / 2.0 : ticksPerQuarter;
    // The tempo is stored per quarter. The waltz has 480 ticks a beat, so 0.256 s becomes 0.513 s,
    // or 117 bpm; in the slow piece the beat is already a quarter.
    const double secondsPerQuarter = p.secondsPerBeat * ticksPerQuarter / ticksPerBeat;
    const auto at = [&] (double beat) { return beat * ticksPerBeat; };

    juce::MidiMessageSequence conductor, part;
    // Without a conductor track this refers to the synth part itself, so title, tempo and time
    // signature still reach the file.
    auto& meta = conductorTrack ? conductor : part;

    meta.addEvent (juce::MidiMessage::textMetaEvent (3, p.title), 0);
    meta.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (secondsPerQuarter * 1.0e6)), 0);
    meta.addEvent (juce::MidiMessage::timeSignatureMetaEvent (p.beatsPerBar, p.beatUnit), 0);
    if (conductorTrack)
        part.addEvent (juce::MidiMessage::textMetaEvent (3, "Synth"), 0);

    for (const auto& c : p.controllers)
        part.addEvent (juce::MidiMessage::controllerEvent (1, c.number, c.value), at (c.beat));
    for (const auto& n : p.synth)
    {
        part.addEvent (juce::MidiMessage::noteOn (1, n.pitch, (juce::uint8) n.velocity), at (n.beat));
        // One tick early, so that a repeated pitch is released before it is struck again: a 3-beat
        // waltz note from tick 0 ends at 1439 and the next starts at 1440.
        part.addEvent (juce::MidiMessage::noteOff (1, n.pitch), at (n.beat + n.beats) - 1);
    }

    const double end = at (p.bars * (double) p.beatsPerBar);
    part.addEvent (juce::MidiMessage::endOfTrack(), end);
    // Pairing note-ons with their note-offs relies on time order, so the sort comes first.
    part.sort();
    part.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    if (conductorTrack)
    {
        // Ends at the same tick as the synth part and is added first, which makes it track 0.
        conductor.addEvent (juce::MidiMessage::endOfTrack(), end);
        file.addTrack (conductor);
    }
    file.addTrack (part);
    return file;
}
} // namespace Score
