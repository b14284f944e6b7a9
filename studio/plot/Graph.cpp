/*
 * Renders data series and their axes into an image and paints that image with a readout of the
 * point nearest the mouse. New data is published through handOver, and an async callback on the
 * message thread fetches it, compares it with the last data and redraws only on a change. The
 * parameterless update() does the drawing: it lays out the chart first, because the axes, the
 * series and the readout all take their screen positions from it. It also fills the readout points
 * that paint() searches, so mouse moves need only a repaint, not a new picture.
 */
#include "studio/plot/Graph.h"

#include "studio/plot/DebugString.h"
#include "studio/plot/GraphChart.h"
#include "studio/plot/GraphSeries.h"

#include <cmath>

namespace Code
{
namespace
{
    constexpr double quarterPi = 0.78539816339744830962;
    // Stands in for an infinite y. With a real infinity clipSegment would compute 0 times
    // infinity, get NaN and drop the segment; a large finite value keeps a direction, so the line
    // runs off the card.
    constexpr double farAway = 2147483647.0;

    /** Cuts a segment to a rectangle (Liang-Barsky); false when nothing of it is inside. Values far
        outside the card would overflow the rasteriser, and nothing of them shows anyway. */
    bool clipSegment (double& x0, double& y0, double& x1, double& y1, const juce::Rectangle<double>& r) noexcept
    {
        double t0 = 0.0, t1 = 1.0;
        const double dx = x1 - x0, dy = y1 - y0;
        // The sides in order are left, right, top and bottom. A negative p means the segment
        // enters across that side, a positive p that it leaves. From x -10 to 10 with the left
        // side at 0, p is -20 and q is -10, so t0 becomes 0.5 and the cut starts at x 0.
        const double p[] = { -dx, dx, -dy, dy };
        const double q[] = { x0 - r.getX(), r.getRight() - x0, y0 - r.getY(), r.getBottom() - y0 };
        for (int i = 0; i < 4; ++i)
        {
            // The segment runs parallel to this side, so there is no crossing to divide for: it is
            // either wholly outside or not limited by this side.
            if (p[i] == 0.0)
            {
                if (q[i] < 0.0)
                    return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max (t0, t);
            else
                t1 = std::min (t1, t);
            if (t0 > t1)
                return false;
        }
        // Both new ends are measured from the old start, so x0 and y0 may be overwritten only
        // after x1 and y1 are computed.
        const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
        x1 = x0 + t1 * dx, y1 = y0 + t1 * dy;
        x0 = ax, y0 = ay;
        return std::isfinite (x0) && std::isfinite (y0) && std::isfinite (x1) && std::isfinite (y1);
    }

    /** Draws one line of text unless it would land far off the picture: a position out of an
        int's reach (a value of an endless range) would send the glyph renderer astray. A label
        that would stick out over the side of the card (the long text of a large value beside an
        axis at the edge) is moved in just far enough to be read whole. */
    void drawText (juce::Graphics& g, const juce::String& text, double x, double baseline,
                   juce::Justification justification, double width)
    {
        constexpr double reach = 1.0e6;
        // Written as a negated "less than" so that NaN, which fails every comparison, is turned
        // away too.
        if (!(std::abs (x) < reach && std::abs (baseline) < reach))
            return;

        constexpr double margin = 9.0; // inside the card's frame
        const double textWidth = g.getCurrentFont().getStringWidthFloat (text);
        double left = x;
        if (justification.testFlags (juce::Justification::right))
            left = x - textWidth;
        else if (justification.testFlags (juce::Justification::horizontallyCentred))
            left = x - textWidth * 0.5;
        // With a width of 200, a text 60 wide that would start at 150 is moved to 131. The left
        // margin is applied last, so a text wider than the card starts at 9 and runs over on the
        // right.
        const double fitted = juce::jmax (margin, juce::jmin (left, width - margin - textWidth));
        if (fitted == left)
            g.drawSingleLineText (text, (int) x, (int) baseline, justification);
        else
            g.drawSingleLineText (text, (int) fitted, (int) baseline, juce::Justification::left);
    }
} // namespace

// Starts with a transparent placeholder of 100 by 100 at display scale; resized() replaces it with
// one of the real size.
Graph::Graph()
    : picture (juce::Image::ARGB, juce::jmax (1, (int) (100.0f * displayScale())),
               juce::jmax (1, (int) (100.0f * displayScale())), true)
    , data (std::make_unique<Data>())
    , chart (std::make_unique<Chart>())
{
}

// A callback still queued on the message thread must not reach a destroyed graph.
Graph::~Graph() { cancelPendingUpdate(); }

float Graph::displayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;
    return 1.0f;
}

juce::Colour Graph::seriesColour (int index)
{
    // An index outside 0 to 3 is clamped, so each series after the fourth would share orange.
    static const juce::Colour colours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                            juce::Colours::orange };
    return colours[juce::jlimit (0, 3, index)];
}

// Does no drawing itself: it publishes the graph and asks for handleAsyncUpdate. Several requests
// made before the message thread gets to them are merged into one callback.
void Graph::update (const vorla::Graph& graph) noexcept
{
    if (!graph.updated)
        return;
    handOver.publish (graph);
    triggerAsyncUpdate();
}

void Graph::handleAsyncUpdate()
{
    handOver.fetch();
    auto fresh = std::make_unique<Data>();
    *fresh = getCopy().data;
    // Equal data would give the same picture, so the costly redraw is skipped.
    if (fresh->sameAs (*data))
        return;
    data = std::move (fresh);
    update();
    repaint();
}

void Graph::clear()
{
    // Whatever the render thread handed over before this belongs to the plug-in being replaced.
    handOver.fetch();
    auto& copy = getCopy();
    copy.axes = {};
    // With dirty at 0 and every count at 0, update() sees the copy as empty and won't redraw the
    // old curves, for instance after a resize.
    for (int i = 0; i < vorla::Graph::numSeries; ++i)
        copy.data[i].count = 0;
    copy.dirty = 0;
    copy.updated = true;
    // The next graph is compared with this data; if the old points stayed, a new plug-in sending
    // equal ones would be taken for unchanged and not drawn.
    data->clear();
    setVisible (false);
    repaint();
}

void Graph::setZoom (float x, float y)
{
    if (x == chart->zoomX && y == chart->zoomY)
        return;
    chart->zoomX = x;
    chart->zoomY = y;
    update();
    repaint();
}

void Graph::update()
{
    const auto& copy = getCopy();
    // Empty needs both: dirty is 0 and no series has a point. The loop stops at the first series
    // that has some.
    bool empty = copy.dirty == 0;
    for (int i = 0; i < vorla::Graph::numSeries && empty; ++i)
        empty = copy.data[i].count == 0;
    if (empty)
    {
        setEnabled (false);
        return;
    }

    auto bounds = getLocalBounds().toFloat();
    // The plot area is inset by 30 at each side and 20 at top and bottom, so these minimums keep
    // its width and height from going negative on a tiny component.
    bounds.setWidth (juce::jmax (60.0f, bounds.getWidth()));
    bounds.setHeight (juce::jmax (40.0f, bounds.getHeight()));
    const juce::Rectangle<float> area (bounds.getX() + 30.0f, bounds.getY() + 20.0f, bounds.getWidth() - 60.0f,
                                       bounds.getHeight() - 40.0f);
    chart->update (*this, area);
    // Leaves before the picture is cleared, so the last drawing stays when the chart has no usable
    // layout.
    if (!chart->valid())
        return;

    picture.clear (picture.getBounds());
    juce::Graphics g (picture);
    const auto whole = picture.getBounds().toFloat();
    g.setColour (juce::Colour (cardColour));
    g.fillRoundedRectangle (whole, 16.0f);
    g.setColour (juce::Colours::black);
    // The stroke is 8 wide and centred on its path, so insetting by 4 puts its outer edge on the
    // picture's edge.
    const auto frame = whole.reduced (4.0f);
    g.drawRoundedRectangle (frame.withSize (juce::jmax (0.0f, frame.getWidth()), juce::jmax (0.0f, frame.getHeight())),
                            10.0f, 8.0f);
    g.setFont (juce::Font ("Times New Roman", 10.0f, juce::Font::plain));

    // The card and its frame above are in picture pixels; from here on drawing is in component
    // coordinates. A component 200 wide with a picture 300 wide is scaled by 1.5.
    const float scale = getWidth() > 0 ? (float) picture.getWidth() / (float) getWidth() : displayScale();
    g.addTransform (juce::AffineTransform::scale (scale));

    // Emptied before the series refill it, so points of the previous picture can't answer the
    // mouse.
    readout.clearQuick();
    drawAxes (g);
    for (int i = 0; i < vorla::Graph::numSeries; ++i)
        if (copy.data[i].count != 0)
            drawSeries (g, i, seriesColour (i));
    setEnabled (true);
}

// Tells whether a value is a whole number of quarter pi, 0 included. Half pi divides to 2 and
// passes; 1.0 divides to about 1.273 and fails.
bool Graph::isPiMultiple (double value) noexcept
{
    double whole;
    return std::abs (std::modf (value / quarterPi, &whole)) < 1e-6;
}

void Graph::drawAxes (juce::Graphics& g) const
{
    const auto& c = *chart;
    const auto& area = c.area;
    g.setColour (juce::Colours::black);
    g.drawLine (area.getX(), c.originY, area.getRight(), c.originY);
    g.drawLine (c.originX, area.getY(), c.originX, area.getBottom());
    g.setFont (g.getCurrentFont().withHeight (10.0f));

    // Ticks are visited only over the picture; beyond it nothing of them shows.
    const double width = juce::jmax (1, getWidth()), height = juce::jmax (1, getHeight());

    for (int axisIndex = 0; axisIndex < 2; ++axisIndex)
    {
        const bool isX = axisIndex == 0;
        const Axis& axis = isX ? c.axes.x : c.axes.y;
        // Both ends must be multiples of quarter pi: an axis from 0 to pi gets pi ticks, one from
        // 0 to 5 gets decimal ones.
        const bool pi = isPiMultiple (axis.minimum) && isPiMultiple (axis.maximum);
        const Ticks ticks = pi ? Ticks::pi (axis) : Ticks::decimal (axis, isX ? 3.0 : 4.0);
        const auto visible = isX ? c.valuesBetweenX (0.0, width) : c.valuesBetweenY (0.0, height);

        ticks.forEachVisible (visible, 4.0 * (isX ? width : height) + 4.0,
                              [&] (double value)
                              {
                                  if (isX)
                                  {
                                      const float x = (float) c.screenX (value);
                                      g.drawLine (x, c.originY, x, c.originY + 4.0f, 0.5f);
                                  }
                                  else
                                  {
                                      const float y = (float) c.screenY (value);
                                      g.drawLine (c.originX, y, c.originX - 4.0f, y, 0.5f);
                                  }
                              });

        juce::String firstLabel, lastLabel;
        // A pi axis is labelled at its ends, a decimal axis at its first and last tick, or at its
        // ends when it has no ticks.
        double firstValue = axis.minimum, lastValue = axis.maximum;
        if (pi)
        {
            firstLabel = Label (axis.minimum, true);
            lastLabel = Label (axis.maximum, true);
        }
        else
        {
            if (!ticks.empty())
                firstValue = ticks.first, lastValue = ticks.last();
            // strf returns a reference to one string per thread, so this label must be copied
            // before the next call overwrites it.
            firstLabel = strf (firstValue, "%.2f");
            lastLabel = strf (lastValue, "%.2f");
        }
        // When both decimal labels round to the same text, only the first is drawn.
        const bool both = pi || lastLabel != firstLabel;

        if (isX)
        {
            const double baseline = (int) (c.originY + 12.0f);
            const auto at = [&] (double value) { return std::trunc (c.screenX (value)); };
            // With the y axis at the left edge of the area, the label starts 4 pixels to its right
            // instead of being centred across the axis line.
            if (c.originX == area.getX())
                drawText (g, firstLabel, (int) area.getX() + 4, baseline, juce::Justification::left, width);
            else
                drawText (g, firstLabel, at (firstValue), baseline, juce::Justification::horizontallyCentred, width);
            if (both)
                drawText (g, lastLabel, at (lastValue), baseline, juce::Justification::horizontallyCentred, width);
        }
        else
        {
            // Labels end 6 pixels left of the axis, which clears the tick marks that reach 4
            // pixels out.
            const double right = (int) c.originX - 6;
            const auto baseline = [&] (double value) { return std::trunc (c.screenY (value) + 3.0); };
            drawText (g, firstLabel, right, baseline (firstValue), juce::Justification::right, width);
            if (both)
                drawText (g, lastLabel, right, baseline (lastValue), juce::Justification::right, width);
        }
    }
}

void Graph::drawSeries (juce::Graphics& g, int index, juce::Colour colour)
{
    g.setColour (colour);
    const auto& series = getCopy().data[index];
    const auto& c = *chart;
    const int count = (int) juce::jmin (series.count, series.size());
    readout.resize (count);

    // Reaches 4 pixels beyond the component on each side, so the cut ends of a line fall out of
    // sight.
    const juce::Rectangle<double> visible (-4.0, -4.0, getWidth() + 8.0, getHeight() + 8.0);
    bool previousDrawable = false;
    double previousX = 0.0, previousY = 0.0;
    for (int j = 0; j < count; ++j)
    {
        const auto& p = series.items[j];
        double y = p.y;
        if (y == std::numeric_limits<double>::infinity())
            y = farAway;
        else if (y == -std::numeric_limits<double>::infinity())
            y = -farAway;

        // NaN in y, or an x outside the axis range, breaks the curve: the next drawable point
        // starts a new piece instead of being joined across the gap.
        const bool drawable = !std::isnan (y) && p.x >= c.axes.x.minimum && p.x <= c.axes.x.maximum;
        if (!drawable)
        {
            previousDrawable = false;
            continue;
        }
        const double sx = c.screenX (p.x), sy = c.screenY (y);
        // Stores the unclipped position with the values, so paint() can mark and label the point
        // without going back to the series.
        readout.setUnchecked (j, { (float) sx, (float) sy, p.x, y });
        if (previousDrawable)
        {
            double x0 = previousX, y0 = previousY, x1 = sx, y1 = sy;
            if (clipSegment (x0, y0, x1, y1, visible))
                g.drawLine ((float) x0, (float) y0, (float) x1, (float) y1, 1.0f);
        }
        previousDrawable = true;
        previousX = sx, previousY = sy;
    }
}

// Formats a value and drops needless decimals: 2.50 becomes 2.5 and 3.00 becomes 3. Text without a
// point is left alone, or 100 would lose its zeros. The format must take exactly one double, and
// the result holds only until this thread calls strf again.
const juce::String& Graph::strf (double value, const char* format)
{
    thread_local juce::String text;
    juce::String formatted (Debug::String (format, value));
    if (formatted.containsChar ('.'))
    {
        formatted = formatted.trimCharactersAtEnd ("0");
        if (formatted.endsWithChar ('.'))
            formatted = formatted.dropLastCharacters (1);
    }
    text = formatted;
    return text;
}

juce::String Graph::Label (double value, bool pi)
{
    if (!pi)
        return strf (value, "%.2f");
    if (value == 0.0)
        return "0";

    const double q = value / quarterPi;
    double whole;
    const double fraction = std::modf (q, &whole);
    // Turns a count of quarter pis into a multiple of pi: three quarter pis give 0.75, which as
    // the fraction 3/4 is written 3π/4. The tolerance matches isPiMultiple, which drawAxes checks
    // before it asks for pi labels.
    const double v = std::abs (fraction) < 1e-6 ? whole * 0.25 : 0.0;
    const Fraction f (v, 1e-6, 100);
    const wchar_t piLetter = 0x03c0;
    const int n = f.numerator, d = f.denominator;

    if (d == 0)
        return strf (value, "%.2f");
    if (d == 1 && n == 0)
        return "0"; // a value within a millionth of 0, not a zero multiple of pi
    // A factor of 1 or -1 is left out, giving π and -π. The casts are needed because %lc reads a
    // wint_t from the variable arguments.
    if (d == 1)
        return n == -1  ? juce::String (Debug::String (L"-%lc", (wint_t) piLetter))
               : n == 1 ? juce::String (Debug::String (L"%lc", (wint_t) piLetter))
                        : juce::String (Debug::String (L"%d%lc", n, (wint_t) piLetter));
    return n == -1  ? juce::String (Debug::String (L"-%lc/%d", (wint_t) piLetter, d))
           : n == 1 ? juce::String (Debug::String (L"%lc/%d", (wint_t) piLetter, d))
                    : juce::String (Debug::String (L"%d%lc/%d", n, (wint_t) piLetter, d));
}

juce::String Graph::Label (double value, bool pi, const Axis& axis)
{
    if (pi)
        return Label (value, true);
    const double span = std::abs (axis.maximum - axis.minimum);
    // Decimals grow as the axis range shrinks: a span of 1 gives -2 and so 2 decimals, a span of
    // 0.05 gives about -3.3 and so 3. A span of 0 gives minus infinity, which the finite check
    // sends to the plain format.
    const double digits = std::log10 (span) - 2.0;
    if (digits < 0.0 && std::isfinite (digits))
    {
        // At most 20 decimals: a span near 0 asks for more than any value shows.
        const int decimals = juce::jmin (20, -(int) digits);
        return strf (value, juce::String ("%." + juce::String (decimals) + "f").toRawUTF8());
    }
    return strf (value, "%.2f");
}

void Graph::paint (juce::Graphics& g)
{
    g.drawImage (picture, getLocalBounds().toFloat());

    if (closeCross)
    {
        const float right = (float) getWidth(), top = 0.0f;
        g.setColour (juce::Colours::black);
        g.drawLine (right - 20.0f, top + 15.0f, right - 15.0f, top + 20.0f);
        g.drawLine (right - 20.0f, top + 20.0f, right - 15.0f, top + 15.0f);
    }

    const auto mouse = getMouseXYRelative();
    if (!mouseOver || !getLocalBounds().contains (mouse) || readout.isEmpty())
        return;

    // There is no distance limit: anywhere over the card, the closest point is picked.
    const int nearest = nearestReadout (mouse.toFloat());
    if (nearest < 0)
        return;
    const auto point = readout.getReference (nearest);
    // A point of an endless value lies far off the card: nothing of its marker would show.
    if (!(std::abs (point.x) < 1.0e6f && std::abs (point.y) < 1.0e6f))
        return;
    const auto& c = *chart;
    g.setColour (juce::Colours::red);
    g.fillEllipse (point.x - 2.0f, point.y - 2.0f, 4.0f, 4.0f);
    g.setColour (juce::Colours::red.withAlpha (0.25f));
    g.drawLine (c.originX, point.y, point.x, point.y);
    g.drawLine (point.x, c.originY, point.x, point.y);

    g.setColour (juce::Colours::red);
    g.setFont (juce::Font ("Times New Roman", 10.0f, juce::Font::plain));
    const auto yText = Label (point.valueY, false, c.axes.y);
    const double baselineY = std::trunc ((double) point.y + 3.0);
    // The value goes on the side of the axis away from the point, where the guide line doesn't
    // cross it.
    if (c.originX > point.x)
        drawText (g, yText, (int) c.originX + 6, baselineY, juce::Justification::left, getWidth());
    else
        drawText (g, yText, (int) c.originX - 6, baselineY, juce::Justification::right, getWidth());

    const auto xText = Label (point.valueX, false, c.axes.x);
    // Screen y grows downwards, so a larger originY means the point is above the x axis and its
    // label goes below, and the reverse.
    const double baselineX = c.originY > point.y ? (int) (c.originY + 12.0f) : (int) (c.originY - 6.0f);
    drawText (g, xText, std::trunc ((double) point.x), baselineX, juce::Justification::horizontallyCentred, getWidth());
}

int Graph::nearestReadout (juce::Point<float> position) const noexcept
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < readout.size(); ++i)
    {
        const auto& p = readout.getReference (i);
        const float dx = p.x - position.x, dy = p.y - position.y;
        // Squared distances order the points just as true ones would, without a square root. On a
        // tie the lower index wins.
        const float distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance)
            best = i, bestDistance = distance;
    }
    return best;
}

void Graph::resized()
{
    const float scale = displayScale();
    // Sized in physical pixels so it stays sharp: 200 wide at a scale of 1.5 makes 300. The new
    // image is blank, so update() must follow.
    picture = juce::Image (juce::Image::ARGB, juce::jmax (1, (int) ((float) getWidth() * scale)),
                           juce::jmax (1, (int) ((float) getHeight() * scale)), true);
    update();
}

void Graph::mouseEnter (const juce::MouseEvent&) { mouseOver = true; }

void Graph::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

void Graph::mouseMove (const juce::MouseEvent&)
{
    if (mouseOver)
        repaint();
}

void Graph::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::mouseDown (e);
    const auto corner = getLocalBounds().getTopRight().toFloat();
    // The cross's farthest tip is 20 left of and 20 below the corner, about 28.3 away, so the
    // whole cross lies within reach of the click.
    if ((int) e.position.getDistanceFrom (corner) <= 29)
        setEnabled (false);
}

void Graph::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the x zoom changes. One step up and one down cancel out: 1 becomes 1.5, then 1 again.
    const float x = wheel.deltaY > 0.0f ? chart->zoomX * 1.5f : chart->zoomX / 1.5f;
    setZoom (x, chart->zoomY);
}
} // namespace Code
