/*
 * Checks the table of scripted control changes and the conversion between musical time and
 * seconds. The two helpers reduce a row to its bar, beat, sub and tick, so that rows can be
 * ordered and looked up by musical time. The first two tests build the table afresh and look at
 * its contents and at how far its controls travel; the third compares converted times with values
 * worked out by hand and with PIECE.
 */
#include "engine/player/AutomationTable.h"
#include "engine/player/Piece.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace
{
// Tuples compare from the first element on, so keys sort in musical order: (1, 9, 2, 240) comes
// before (2, 1, 1, 1).
auto key (const Automation& a) { return std::make_tuple (a.time.bar, a.time.beat, a.time.sub, a.time.tick); }

bool has (const std::vector<Automation>& table, int bar, int beat, int sub, int tick, int control, int value)
{
    for (const auto& row : table)
        if (key (row) == std::make_tuple (bar, beat, sub, tick) && row.control == control && row.value == value)
            return true;
    return false;
}

TEST (AutomationTable, HasTheRowCountsOrderAndRangesOfTheScript)
{
    const auto table = AutomationTable::make();
    // An assertion, because the checks below index the first and last rows and must not run on a
    // short table.
    ASSERT_EQ (table.size(), 8573u);

    std::map<int, int> perControl;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        ++perControl[row.control];
        EXPECT_TRUE (row.time.bar >= 1 && row.time.bar <= 36) << i;
        EXPECT_TRUE (row.time.beat >= 1 && row.time.beat <= 9) << i;
        EXPECT_TRUE (row.time.sub >= 1 && row.time.sub <= 2) << i;
        EXPECT_TRUE (row.time.tick >= 1 && row.time.tick <= 240) << i;
        EXPECT_TRUE (row.value >= 0 && row.value <= 127) << i;
        if (i > 0)
        {
            // Equal keys are allowed: the four opening rows share one time, and so do the four
            // closing ones.
            EXPECT_LE (key (table[i - 1]), key (row)) << "row " << i << " is out of time order";
        }
    }
    // The counts add up to the 8573 rows. Comparing whole maps also fails if a row names a control
    // outside 5 to 8.
    EXPECT_EQ (perControl, (std::map<int, int>{ { 5, 3548 }, { 6, 4551 }, { 7, 131 }, { 8, 343 } }));

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (key (table[(size_t) i]), std::make_tuple (1, 1, 1, 1));
        EXPECT_EQ (table[(size_t) i].control, 5 + i);
        EXPECT_EQ (table[(size_t) i].value, 0);

        const auto& last = table[table.size() - 4 + (size_t) i];
        EXPECT_EQ (key (last), std::make_tuple (36, 1, 1, 1));
        EXPECT_EQ (last.control, 5 + i);
        EXPECT_EQ (last.value, 127);
    }

    // Control 6 climbs a step at a time from the start; three cues fall together in bar 17.
    EXPECT_EQ (table[4].control, 6);
    EXPECT_TRUE (has (table, 1, 1, 1, 34, 6, 0));
    EXPECT_TRUE (has (table, 1, 1, 1, 68, 6, 1));
    EXPECT_TRUE (has (table, 1, 1, 1, 102, 6, 2));
    EXPECT_TRUE (has (table, 17, 7, 1, 207, 7, 42));
    EXPECT_TRUE (has (table, 17, 7, 1, 209, 5, 91));
    EXPECT_TRUE (has (table, 17, 7, 1, 231, 8, 82));
}

TEST (AutomationTable, MovesEveryControlOverThePiece)
{
    // A script whose controls sat still would make the example pointless: each must sweep widely.
    std::map<int, std::pair<int, int>> range;
    std::map<int, int> changes, previous;
    for (const auto& row : AutomationTable::make())
    {
        // The range starts inside out, as (127, 0), so the first value seen sets both ends.
        // try_emplace leaves an existing range alone.
        auto& r = range.try_emplace (row.control, 127, 0).first->second;
        // The closing rows in bar 36 put each control at 127, which would satisfy the upper limit
        // by itself, so that bar is left out of the range.
        if (row.time.bar < 36)
            r = { std::min (r.first, row.value), std::max (r.second, row.value) };
        // Only a different value counts: 0, 0, 1, 1, 2 makes two changes. The count() test keeps a
        // control's first row from being compared with a default 0.
        if (previous.count (row.control) && previous[row.control] != row.value)
            ++changes[row.control];
        previous[row.control] = row.value;
    }
    for (int control = 5; control <= 8; ++control)
    {
        EXPECT_EQ (range[control].first, 0) << control;
        EXPECT_GE (range[control].second, 100) << control;
        EXPECT_GE (changes[control], 60) << control;
    }
}

TEST (AutomationTime, ConvertsMusicalTimeWithTheBeatDivisorOfTheMetre)
{
    struct Case
    {
        Automation::Time time;
        double tempo;
        int beatsPerBar, beatUnit;
        double seconds;
    };
    // A beat lasts 60 / tempo / 2 seconds in 9/8 and 60 / tempo / 4 in 6/4, and the same divisor
    // splits a beat into subs. In the third case beat 2 adds one beat, sub 2 half a beat and tick
    // 121 a quarter, so 1.75 beats of 0.2564 s.
    const Case cases[] = {
        { { 1, 1, 1, 1 }, 117, 9, 8, 0.0 },
        { { 2, 1, 1, 1 }, 117, 9, 8, 9 * 60.0 / 117 / 2 },
        { { 1, 2, 2, 121 }, 117, 9, 8, 60.0 / 117 / 2 * (1 + 0.5 + 120.0 / 480) },
        { { 3, 1, 1, 1 }, 65, 6, 4, 2 * 6 * 60.0 / 65 / 4 },
        { { 1, 1, 4, 1 }, 65, 6, 4, 60.0 / 65 / 4 * 0.75 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.time.time (c.tempo, c.beatsPerBar, c.beatUnit), c.seconds, 1e-12);

    EXPECT_NEAR (PIECE[0].barStart (2), 2.3077, 1e-4);
    // Bar 2 starts at 2.3077 s, so 2.31 s lies in it and 2.30 s is still in bar 1.
    EXPECT_EQ (Automation::Time::FromSeconds (2.31, 117, 9, 8).bar, 2);
    EXPECT_EQ (Automation::Time::FromSeconds (2.30, 117, 9, 8).bar, 1);
    EXPECT_EQ (Automation::Time::FromSeconds (0.0, PIECE[1].tempo, PIECE[1].beatsPerBar, PIECE[1].beatUnit).bar, 1);
    EXPECT_EQ (Automation::Time::FromSeconds (PIECE[1].barStart (115) + 0.01, 65, 6, 4).bar, 115);
}
} // namespace
