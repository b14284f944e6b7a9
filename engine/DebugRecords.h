#pragma once

#include "vorla/Console.h"
#include "vorla/Graph.h"

#include <algorithm>
#include <cstring>

/** Reads the graph and console records that a mini plugin fills in its own memory. Their counts
    and lengths are the mini plugin's to write, so each is bounded here before the host uses it. */
struct DebugRecords
{
    /** The number of points of a series that may be read: at most the series' capacity. */
    static unsigned pointCount (const vorla::GraphSeries& series) noexcept
    {
        constexpr unsigned capacity = sizeof (series.items) / sizeof (series.items[0]);
        return std::min (series.count, capacity);
    }

    /** Whether the graph has something for the plot: new content, or a point in any series. */
    static bool holdsData (const vorla::Graph& graph) noexcept
    {
        if (graph.dirty != 0)
            return true;
        for (auto& series : graph.data.series)
            if (pointCount (series) > 0)
                return true;
        return false;
    }

    /** Copies the axes, the series' points (each cut to its capacity), the dirty value and the
        updated flag; the target's own series stay its own. */
    static void copy (const vorla::Graph& source, vorla::Graph& target) noexcept
    {
        target.axes = source.axes;
        for (int i = 0; i < vorla::Graph::numSeries; ++i)
        {
            const auto& from = source.data[i];
            auto& to = target.data[i];
            const unsigned count = pointCount (from);
            to.in = from.in;
            std::copy (from.items, from.items + count, to.items);
            to.count = count;
        }
        target.dirty = source.dirty;
        target.updated = source.updated;
    }

    /** Under the console's lock: copies the text into `destination` (cut to fit, zero-terminated),
        empties the console and returns the length copied. */
    static int take (vorla::Console& console, char* destination, int capacity) noexcept
    {
        const int length = std::clamp (console.length, 0, std::min (capacity - 1, vorla::Console::capacity));
        std::memcpy (destination, console.text, (size_t) length);
        destination[length] = 0;
        console.length = 0;
        console.text[0] = 0;
        return length;
    }
};
