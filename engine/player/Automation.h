#pragma once

#include <cstdint>

/** One scripted control change of the first example piece: when it happens in musical time, which
    control it moves and to what. The seconds are worked out when the piece is loaded, because they
    depend on the piece's tempo and metre. */
struct Automation
{
    /** A musical position, every field counted from 1: bar, beat, sub-beat (d of them per beat,
        d being 2 for a beat unit of 8 and 4 otherwise) and tick (240 per sub-beat). */
    struct Time
    {
        static constexpr int ticksPerSub = 240;

        std::int32_t bar = 1;
        std::int32_t beat = 1;
        std::int32_t sub = 1;
        std::int32_t tick = 1;

        /** Seconds from the start of the piece. */
        double time (double tempo, int beatsPerBar, int beatUnit) const noexcept;

        /** The position whose bar holds the given time; only the bar is worked out. */
        static Time FromSeconds (double seconds, double tempo, int beatsPerBar, int beatUnit) noexcept;

        /** Sub-beats per beat for a beat unit. */
        static constexpr int divisor (int beatUnit) noexcept { return beatUnit == 8 ? 2 : 4; }

        /** How long one beat lasts. */
        static constexpr double beatSeconds (double tempo, int beatUnit) noexcept
        {
            return 60.0 / tempo / divisor (beatUnit);
        }
    };

    Time time;
    std::int32_t control = 0;
    std::int32_t value = 0;
    double seconds = 0.0;
};

static_assert (sizeof (Automation::Time) == 16, "four 32-bit fields");
static_assert (sizeof (Automation) == 32, "one scripted change is 32 bytes");
