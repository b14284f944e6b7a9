#pragma once

#include "studio/plot/Graph.h"

namespace Code
{
/** Where the plot's values land on screen: the chart area, the axis ranges in use, the origin
    (the screen position of 0 on each axis, clamped into the area), pixels per unit and the zoom. */
class Graph::Chart
{
public:
    /** Message thread. Takes the ranges from the graph's copy, fills the empty ones from the data
        and tames an automatic y range with the first series' statistics. */
    void update (const Graph&, const juce::Rectangle<float>& area);

    /** Works out the ranges and the mapping from given ranges and series (what update does). */
    void update (const Axes& given, const vorla::Graph& graph, const Data& data, const juce::Rectangle<float>& area);

    /** False when a range is empty or the mapping is not finite. */
    bool valid() const noexcept;

    /** For each axis: -minimum when the range lies above 0, -maximum when below, else 0. */
    double shiftX() const noexcept;
    double shiftY() const noexcept;

    /** Screen position of a value, in component units. */
    double screenX (double value) const noexcept;
    double screenY (double value) const noexcept;

    /** The values whose screen position lies between two screen positions; both infinite when
        the axis maps every value to one place. */
    juce::Range<double> valuesBetweenX (double from, double to) const noexcept;
    juce::Range<double> valuesBetweenY (double from, double to) const noexcept;

    juce::Rectangle<float> area;
    Axes axes{};
    float originX = 0.0f, originY = 0.0f;
    float scaleX = 0.0f, scaleY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float zoomX = 1.0f, zoomY = 1.0f;
};

/** The tick marks of one axis: first + k step for k = 0 ... count - 1. A range of a billion or of
    infinity has as many ticks as ever, so they are visited only where a picture can show them. */
class Graph::Ticks
{
public:
    /** Every pi / 4 from the minimum to the maximum. */
    static Ticks pi (const Axis&);

    /** Every whole multiple of a power of ten (at least 1) from the minimum to the maximum; the
        power is that of factor times the span, less one. */
    static Ticks decimal (const Axis&, double factor);

    double first = 0.0, step = 1.0, count = 0.0;

    bool empty() const noexcept { return !(count >= 1.0); }
    double last() const noexcept { return first + (count - 1.0) * step; }

    /** Calls tick (value) for the ticks whose values lie in visible, at most maxTicks times: where
        more would land there, every so many is taken, which draws the same picture. */
    template <typename Function>
    void forEachVisible (juce::Range<double> visible, double maxTicks, Function&& tick) const
    {
        if (empty())
            return;
        if (!std::isfinite (visible.getStart()) || !std::isfinite (visible.getEnd()))
        {
            // Every value lands on the same spot: one tick shows them all.
            tick (first);
            return;
        }
        double kLow = std::max (0.0, std::ceil ((visible.getStart() - first) / step));
        double kHigh = std::min (count - 1.0, std::floor ((visible.getEnd() - first) / step));
        if (!(kLow <= kHigh))
            return;
        const double stride = std::max (1.0, std::ceil ((kHigh - kLow + 1.0) / std::max (1.0, maxTicks)));
        double visits = 0.0;
        for (double k = kLow; k <= kHigh && visits < maxTicks; k += stride, visits += 1.0)
            tick (first + k * step);
    }
};

/** A fraction within a tolerance of a value, found by a Stern-Brocot search that takes whole runs
    of steps at once. 0 / 0 when the search gives up. */
class Graph::Fraction
{
public:
    Fraction (double value, double tolerance, int steps);

    int numerator = 0, denominator = 1;
};
} // namespace Code
