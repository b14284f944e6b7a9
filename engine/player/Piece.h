#pragma once

/** One of the synth's two example pieces: its metre, tempo and length, the track the player plays and
    the files it comes in (all in the synth bundle's Resources). */
struct Piece
{
    int beatsPerBar;
    int beatUnit;
    double tempo;
    int bars;
    const char* midiFile;
    int track;
    bool scripted;              // moves controls 5 to 8 from the automation table
    bool velocityFollowsVolume; // note-ons take the last controller-7 value as their velocity
    const char* exampleAudio;   // played along with the piece, or null

    /** Seconds from the start of the piece to the first beat of a bar (counted from 1). */
    double barStart (int bar) const noexcept;
};

/** The example pieces, indexed by the player's piece index. */
extern const Piece PIECE[2];
