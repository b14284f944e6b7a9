/*
 * Works out the linear mapping between a plot's values and its screen area, and where the ticks of
 * an axis fall. Chart::update has to run first: it stores the area, ranges, origin and scales that
 * screenX, screenY and the two valuesBetween methods read. It leaves the zoom alone, so a zoom set
 * before it takes effect there. Ticks depends on nothing but an axis, and Fraction stands apart,
 * turning one value into a quotient of ints.
 */
#include "studio/plot/GraphChart.h"

#include "studio/plot/GraphSeries.h"

#include <cmath>
#include <limits>

namespace Code
{
namespace
{
    constexpr double quarterPi = 0.78539816339744830962;

    float clampInto (float value, float low, float high) noexcept
    {
        return value < low ? low : value > high ? high : value;
    }

    bool allFinite (std::initializer_list<float> values) noexcept
    {
        for (float v : values)
            if (!std::isfinite (v))
                return false;
        return true;
    }
} // namespace

void Graph::Chart::update (const Graph& graph, const juce::Rectangle<float>& newArea)
{
    update (graph.getCopy().axes, graph.getCopy(), graph.getData(), newArea);
}

void Graph::Chart::update (const Axes& given, const vorla::Graph& graph, const Data& data,
                           const juce::Rectangle<float>& newArea)
{
    area = newArea;
    axes = given;
    scaleX = scaleY = offsetX = offsetY = 0.0f;

    if (axes.x.empty() || axes.y.empty())
    {
        graph.getAxes (axes);
        if (axes.x.empty())
            axes.x = { -1.0, 1.0 };
        if (axes.y.empty())
            axes.y = { -1.0, 1.0 };
        else if (!data.empty())
        {
            const auto& first = data.front();
            auto& y = axes.y;
            const double m = first.median;
            // Pulls a far-out end towards twice the distance from median to percentile. With
            // median 1 and percentile5 -3, a minimum of -1000 becomes 1 - 2 * 4 = -7; std::max
            // keeps the step from ever widening the range.
            if (y.minimum < -100.0)
                y.minimum = std::max (y.minimum, m - 2.0 * (m - first.percentile5));
            if (y.maximum > 100.0)
                y.maximum = std::min (y.maximum, m + 2.0 * (first.percentile95 - m));
            // Rounds outwards, so the range still covers what it did: -7.3 becomes -8. Ends on a
            // multiple of pi / 4 stay exact, and spans of 1 or less are left as they are.
            if (y.maximum - y.minimum > 1.0)
            {
                if (!isPiMultiple (y.minimum))
                    y.minimum = std::floor (y.minimum);
                if (!isPiMultiple (y.maximum))
                    y.maximum = std::ceil (y.maximum);
            }
            // A range that crosses 0 is made symmetrical, which puts 0 at mid-height: -3 to 5
            // becomes -5 to 5.
            if (y.minimum < 0.0 && 0.0 < y.maximum)
            {
                const double size = std::max (-y.minimum, y.maximum);
                y = { -size, size };
            }
        }
    }

    // Pixels per unit, then the distance of value 0 from the left and bottom edges. For a width of
    // 200, a range of -1 to 3 and zoom 1, scaleX is 50 and offsetX is 50.
    scaleX = (float) ((double) area.getWidth() / (axes.x.maximum - axes.x.minimum));
    scaleY = (float) ((double) area.getHeight() / (axes.y.maximum - axes.y.minimum));
    offsetX = scaleX * (zoomX * (float) -axes.x.minimum);
    offsetY = scaleY * (float) -axes.y.minimum;
    originX = clampInto (area.getX() + offsetX, area.getX(), area.getRight());
    originY = clampInto (area.getBottom() - offsetY, area.getY(), area.getBottom());
}

bool Graph::Chart::valid() const noexcept
{
    // An infinite minimum would give a scale of 0 and an offset of 0 * infinity, a NaN that
    // clampInto hands through to the origin; the finiteness test catches it.
    return !axes.x.empty() && !axes.y.empty() && allFinite ({ originX, originY, scaleX, scaleY, offsetX, offsetY });
}

namespace
{
    double shiftOf (const vorla::Axis& axis) noexcept
    {
        // Makes up for the clamped origin. A range of 2 to 4 has its origin held at the left or
        // bottom edge, and the shift of -2 makes the value 2 land there.
        return axis.minimum > 0.0 ? -axis.minimum : axis.maximum < 0.0 ? -axis.maximum : 0.0;
    }

    juce::Range<double> valuesBetween (double from, double to, double origin, double unit, double shift) noexcept
    {
        // Ticks::forEachVisible takes this infinite pair as the sign to draw a single tick.
        if (!(unit != 0.0) || !std::isfinite (unit))
        {
            constexpr double inf = std::numeric_limits<double>::infinity();
            return { inf, inf };
        }
        // Inverts screenX and screenY. The y axis passes a negative unit because screen y grows
        // downwards, so the ends may swap and are put back in order: origin 100 and unit -50 turn
        // positions 0 to 100 into values 0 to 2.
        const double a = (from - origin) / unit - shift, b = (to - origin) / unit - shift;
        return { std::min (a, b), std::max (a, b) };
    }
} // namespace

double Graph::Chart::shiftX() const noexcept { return shiftOf (axes.x); }
double Graph::Chart::shiftY() const noexcept { return shiftOf (axes.y); }

double Graph::Chart::screenX (double value) const noexcept
{
    return (double) originX + (value + shiftX()) * ((double) zoomX * (double) scaleX);
}

double Graph::Chart::screenY (double value) const noexcept
{
    return (double) originY - (value + shiftY()) * (double) scaleY;
}

juce::Range<double> Graph::Chart::valuesBetweenX (double from, double to) const noexcept
{
    return valuesBetween (from, to, originX, (double) zoomX * (double) scaleX, shiftX());
}

juce::Range<double> Graph::Chart::valuesBetweenY (double from, double to) const noexcept
{
    return valuesBetween (from, to, originY, -(double) scaleY, shiftY());
}

Graph::Ticks Graph::Ticks::pi (const Axis& axis)
{
    Ticks ticks;
    ticks.first = axis.minimum;
    ticks.step = quarterPi;
    const double span = axis.maximum - axis.minimum;
    // Written so that a NaN span fails as well; count stays 0 and the ticks are empty.
    if (!(span >= 0.0))
        return ticks;
    double k = std::floor (span / quarterPi);
    // The division may land either side of a whole number; the ticks are those not above the maximum.
    if (k < 4.0e15)
    {
        // The limit above keeps this loop finite: past about 9e15 subtracting 1 no longer changes
        // a double.
        while (k >= 0.0 && axis.minimum + k * quarterPi > axis.maximum)
            k -= 1.0;
        if (axis.minimum + (k + 1.0) * quarterPi <= axis.maximum)
            k += 1.0;
    }
    ticks.count = k + 1.0;
    return ticks;
}

Graph::Ticks Graph::Ticks::decimal (const Axis& axis, double factor)
{
    Ticks ticks;
    // With factor 1, a range of -1000 to 1000 gives log10 (2000) = 3.3, less one 2.3, floored to
    // 2: the step is 100, kFirst -10, kLast 10 and count 21. A span of 0 gives a power of 0, which
    // the next line lifts to 1.
    const double power = std::floor (std::log10 (factor * (axis.maximum - axis.minimum)) - 1.0);
    ticks.step = std::max (1.0, std::pow (10.0, power));
    if (std::isnan (ticks.step))
        ticks.step = 1.0;

    const double low = std::ceil (axis.minimum), high = std::trunc (axis.maximum);
    // A range such as 0.2 to 0.8 holds no whole number: low is 1, high is 0, and count stays 0.
    if (!(low <= high))
        return ticks;
    if (!std::isfinite (ticks.step))
    {
        // Only 0 is a multiple of an endless step.
        if (low <= 0.0 && 0.0 <= high)
            ticks.first = 0.0, ticks.count = 1.0;
        return ticks;
    }
    const double kFirst = std::ceil (low / ticks.step), kLast = std::floor (high / ticks.step);
    ticks.first = kFirst * ticks.step;
    ticks.count = kLast - kFirst + 1.0;
    return ticks;
}

Graph::Fraction::Fraction (double value, double tolerance, int steps)
{
    const int sign = value < 0.0 ? -1 : 1;
    double a = std::abs (value);
    // Values beyond an int are not shown as fractions.
    if (!(a < 2.0e9))
    {
        numerator = 0, denominator = 0;
        return;
    }
    const int whole = (int) a;
    a -= whole;

    // A value within the tolerance of a whole number is settled here or just below: with 0.01,
    // 2.001 gives 2 / 1 and 2.995 gives 3 / 1.
    if (a - tolerance < 0.0)
    {
        numerator = sign * whole, denominator = 1;
        return;
    }
    if (a + tolerance > 1.0)
    {
        numerator = sign * (whole + 1), denominator = 1;
        return;
    }

    // ln / ld and un / ud close in on the window L to H from below and above. The upper one starts
    // at the unit fraction 1 / floor (1 / H), which skips the first run of steps.
    const double L = a - tolerance, H = a + tolerance;
    long long ln = 0, ld = 1, un = 1, ud = (long long) std::floor (1.0 / H);
    const auto whole_k = [] (double x) { return x > 1.0e9 ? 1000000000LL : (long long) x; };
    bool stoppedAtZero = false;
    while (steps > 0)
    {
        // k is how many times the upper fraction can be added to the lower one before it would
        // pass L; the second half of the loop does the same for the upper one and H.
        long long k = whole_k (((double) ld * L - (double) ln) / ((double) un - (double) ud * L));
        if (k == 0)
        {
            stoppedAtZero = true;
            break;
        }
        ln += k * un, ld += k * ud;
        k = whole_k (((double) un - (double) ud * H) / ((double) ld * H - (double) ln));
        if (k == 0)
        {
            stoppedAtZero = true;
            break;
        }
        un += k * ln, ud += k * ld;
        --steps;
    }

    if (stoppedAtZero && steps == 1)
    {
        numerator = 0, denominator = 0;
        return;
    }
    // The mediant of both bounds is the answer. For 1.75 within 0.01, the lower bound reaches 2 /
    // 3 while the upper stays 1 / 1, so mn / md is 3 / 4 and the whole part makes it 7 / 4.
    const long long mn = ln + un, md = ld + ud;
    numerator = (int) (sign * (whole * md + mn));
    denominator = (int) md;
}
} // namespace Code
