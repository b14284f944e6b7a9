/*
 * Tabulates the two example pieces and converts bar numbers to seconds.
 */
#include "engine/player/Piece.h"

#include "engine/player/Automation.h"

const Piece PIECE[2] = {
    { 9, 8, 117.0, 36, "wirewaltz.mid", 0, true, false, nullptr },
    { 6, 4, 65.0, 115, "slowtide.mid", 1, false, true, "slowtide.mp3" },
};

double Piece::barStart (int bar) const noexcept
{
    // Bar 1 gives 0; nothing is clamped here.
    return Automation::Time::beatSeconds (tempo, beatUnit) * (bar - 1) * beatsPerBar;
}
