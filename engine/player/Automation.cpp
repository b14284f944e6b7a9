/*
 * Converts between musical positions counted from 1 and seconds.
 */
#include "engine/player/Automation.h"

double Automation::Time::time (double tempo, int beatsPerBar, int beatUnit) const noexcept
{
    const double d = divisor (beatUnit);
    return beatSeconds (tempo, beatUnit)
           * ((bar - 1) * (double) beatsPerBar + (beat - 1) + (sub - 1) / d + (tick - 1) / (ticksPerSub * d));
}

Automation::Time Automation::Time::FromSeconds (double seconds, double tempo, int beatsPerBar, int beatUnit) noexcept
{
    Time t;
    // Adding 1.0 counts bars from 1: at tempo 120 in 9/8, 2.25 s gives 2.25 / 0.25 / 9 + 1 = bar
    // 2.
    t.bar = (int) (seconds / beatSeconds (tempo, beatUnit) / beatsPerBar + 1.0);
    return t;
}
