#include "engine/player/AutomationTable.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
// The piece is in 9/8: two sub-beats per beat, 240 ticks per sub-beat.
constexpr int ticksPerBeat = 2 * Automation::Time::ticksPerSub;
constexpr int ticksPerBar = 9 * ticksPerBeat;
constexpr int lastBar = 36;
constexpr int end = (lastBar - 1) * ticksPerBar; // where every control lands on 127

Automation::Time timeAt (int position)
{
    Automation::Time t;
    t.bar = position / ticksPerBar + 1;
    position %= ticksPerBar;
    t.beat = position / ticksPerBeat + 1;
    position %= ticksPerBeat;
    t.sub = position / Automation::Time::ticksPerSub + 1;
    t.tick = position % Automation::Time::ticksPerSub + 1;
    return t;
}

constexpr int at (int bar, int beat, int sub, int tick)
{
    return (bar - 1) * ticksPerBar + (beat - 1) * ticksPerBeat + (sub - 1) * Automation::Time::ticksPerSub + tick - 1;
}

struct Point
{
    double position; // ticks from the start
    double value;
};

constexpr double bars (double b) { return b * ticksPerBar; }

/** A knob's path through the piece: straight moves between the points where the performer paused. */
double follow (const std::vector<Point>& path, double position)
{
    for (size_t i = 1; i < path.size(); ++i)
        if (position <= path[i].position)
        {
            const auto& a = path[i - 1];
            const auto& b = path[i];
            return a.value + (b.value - a.value) * (position - a.position) / (b.position - a.position);
        }
    return path.back().value;
}

int toValue (double v) { return std::clamp ((int) std::lround (v), 0, 127); }

/** count rows spread evenly over the piece, strictly between its first and last tick. */
std::vector<int> spread (int count, int from = 0)
{
    std::vector<int> positions;
    for (int i = 1; i <= count; ++i)
        positions.push_back (from + (int) ((long long) i * (end - from) / (count + 1)));
    return positions;
}

/** Moves the row nearest to a moment exactly onto it, so that the script hits its cue there. */
void pin (std::vector<int>& positions, int moment)
{
    auto nearest = std::min_element (positions.begin(), positions.end(),
                                     [moment] (int a, int b) { return std::abs (a - moment) < std::abs (b - moment); });
    *nearest = moment;
}

void add (std::vector<Automation>& table, int control, const std::vector<int>& positions,
          const std::vector<Point>& path)
{
    for (auto p : positions)
        table.push_back ({ timeAt (p), control, toValue (follow (path, p)), 0.0 });
}
/** A knob moved along a path, recorded in evenly spread rows, one of which lands exactly on its cue. */
void knob (std::vector<Automation>& table, int control, int rows, int cue, const std::vector<Point>& path)
{
    auto positions = spread (rows - 2); // the first and last rows are shared by every control
    pin (positions, cue);
    add (table, control, positions, path);
}
} // namespace

std::vector<Automation> AutomationTable::make()
{
    std::vector<Automation> table;
    table.reserve (rows);

    for (int control = 5; control <= 8; ++control)
    {
        table.push_back ({ timeAt (0), control, 0, 0.0 });
        table.push_back ({ timeAt (end), control, 127, 0.0 });
    }

    // Control 5, the brightness: long swells that build towards the end.
    const int cue5 = at (17, 7, 1, 209);
    knob (table, 5, rowsOfControl5, cue5,
          { { 0, 0 },
            { bars (4), 64 },
            { bars (8), 30 },
            { bars (12), 100 },
            { (double) cue5, 91 },
            { bars (20), 50 },
            { bars (24), 110 },
            { bars (28), 70 },
            { bars (32), 120 },
            { (double) end, 127 } });

    // Control 6, the sweep: up and down one step at a time, a little faster than one step every 34 ticks
    // after the first rise, so a full sweep takes about two bars.
    {
        std::vector<int> positions;
        constexpr int firstRise = 128;
        for (int i = 0; i < firstRise; ++i)
            positions.push_back (at (1, 1, 1, 34) + 34 * i);
        for (auto p : spread (rowsOfControl6 - 2 - firstRise, positions.back()))
            positions.push_back (p);

        for (size_t i = 0; i < positions.size(); ++i)
        {
            const int phase = (int) (i % 254);
            table.push_back ({ timeAt (positions[i]), 6, phase <= 127 ? phase : 254 - phase, 0.0 });
        }
    }

    // Control 7, the level: in fast, dipped in the middle, full at the close.
    const int cue7 = at (17, 7, 1, 207);
    knob (table, 7, rowsOfControl7, cue7,
          { { 0, 0 },
            { bars (2), 100 },
            { bars (8), 90 },
            { (double) cue7, 42 },
            { bars (24), 80 },
            { bars (30), 101 },
            { (double) end, 127 } });

    // Control 8, the colour: a slow arch, low after the middle, back up for the last bars.
    const int cue8 = at (17, 7, 1, 231);
    knob (table, 8, rowsOfControl8, cue8,
          { { 0, 0 },
            { bars (6), 40 },
            { bars (12), 127 },
            { (double) cue8, 82 },
            { bars (26), 20 },
            { (double) end, 127 } });

    std::sort (table.begin(), table.end(),
               [] (const Automation& a, const Automation& b)
               {
                   return std::tie (a.time.bar, a.time.beat, a.time.sub, a.time.tick, a.control)
                          < std::tie (b.time.bar, b.time.beat, b.time.sub, b.time.tick, b.control);
               });
    return table;
}
