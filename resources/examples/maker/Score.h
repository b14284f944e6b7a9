#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** The two example pieces, written as notes on a beat grid. The synth part goes into the MIDI file;
    the second piece's band (bass and drums) is rendered into its accompaniment from the same grid, so
    the two stay in time. */
namespace Score
{
struct Note
{
    double beat;  // from the start of the piece
    double beats; // length
    int pitch;
    int velocity;
};

struct Controller
{
    double beat;
    int number;
    int value;
};

struct Piece
{
    const char* title;
    int beatsPerBar;
    int beatUnit;
    double secondsPerBeat;
    int bars;
    std::vector<Note> synth;
    std::vector<Controller> controllers;
    std::vector<Note> bass;
    std::vector<Note> drums; // pitch: 36 kick, 38 snare, 42 closed hat, 70 shaker

    double seconds (double beat) const { return beat * secondsPerBeat; }
    double length() const { return bars * beatsPerBar * secondsPerBeat; }
};

/** 9/8, 36 bars, D minor: a waltz in threes of threes. The synth part is in track 0. */
Piece wireWaltz();

/** 6/4, 115 bars, C major: a slow swell for synth over a band. Track 0 is the conductor, track 1 the synth. */
Piece slowTide();

/** The piece's synth part as a MIDI file: in the first track, or in the second behind a conductor track. */
juce::MidiFile toMidi (const Piece&, bool conductorTrack);
} // namespace Score
