/*
 * Tests the plot from its data to its pixels: automatic ranges, tick positions, label texts, mouse
 * handling, redrawing, and the hand-over of graphs between two threads. The Plot fixture fills a
 * vorla::Graph, passes it to the component with show() and then reads the chart's geometry or the
 * finished picture. Tests of ticks, labels and the hand-over need no component and call their
 * classes directly.
 */
#include "studio/plot/Graph.h"
#include "studio/plot/GraphChart.h"
#include "studio/plot/GraphSeries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using Code::Graph;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::nan ("");

// Accepts red mixed with a light background: red half over white, (255, 128, 128), passes, while a
// quarter of red, (255, 191, 191), is too pale.
bool reddish (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 170 && c.getRed() - c.getGreen() > 80; }
// Green has to stand out from both other channels, so greys, whose channels are equal, do not
// match.
bool greenish (juce::Colour c) { return c.getGreen() > c.getRed() + 30 && c.getGreen() > c.getBlue() + 40; }
// The channels must average below 200, so the softened edges of black text count as well.
bool dark (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue() < 600; } // well below the card

using Points = std::vector<std::pair<double, double>>;

// Replaces the points of one series and leaves the others as they are. The updated flag is raised
// last, when the points are in place.
void setSeries (vorla::Graph& graph, int index, const Points& points)
{
    auto& series = graph.data[index];
    series.count = 0;
    for (auto [x, y] : points)
        series.add ({ x, y });
    graph.updated = true;
}

// Gives n evenly spaced points including both ends: line (0, 99, 100, y) has x at 0, 1, ... 99. n
// must be at least 2, since the spacing divides by n - 1.
Points line (double x0, double x1, int n, const std::function<double (double)>& y)
{
    Points points;
    for (int i = 0; i < n; ++i)
    {
        const double x = x0 + (x1 - x0) * i / (n - 1);
        points.push_back ({ x, y (x) });
    }
    return points;
}

/** A plot of 400 x 300 handed a graph as the render thread would, and brought up to date. */
struct Plot : testing::Test
{
    std::unique_ptr<Graph> plot = std::make_unique<Graph>();
    std::unique_ptr<vorla::Graph> graph = std::make_unique<vorla::Graph>();

    void SetUp() override { plot->setSize (400, 300); }

    // update leaves the work to a pending asynchronous update; handleUpdateNowIfNeeded carries it
    // out at once, without a message loop. Chart and picture are current only after both calls.
    void show()
    {
        plot->update (*graph);
        plot->handleUpdateNowIfNeeded();
    }

    const Graph::Chart& chart() const { return plot->getChart(); }

    // Takes component units. The picture may have more pixels than that: at a width of 800 the
    // scale is 2, and (10, 20) reads the pixel at (20, 40).
    juce::Colour pixel (double x, double y) const
    {
        const float scale = (float) plot->getPicture().getWidth() / 400.0f;
        return plot->getPicture().getPixelAt ((int) (x * scale), (int) (y * scale));
    }

    /** Rows of the picture, in component units, where a column shows a colour. Lines are
        antialiased, so the tests look for a tint of the colour over the cream card. */
    std::vector<int> rowsOf (int x, const std::function<bool (juce::Colour)>& match) const
    {
        // The rows are collected from the top down, so front() is the highest match.
        std::vector<int> rows;
        for (int y = 0; y < 300; ++y)
            if (match (pixel (x, y)))
                rows.push_back (y);
        return rows;
    }
};
} // namespace

TEST_F (Plot, AutomaticRangesFollowTheData)
{
    struct Case
    {
        const char* name;
        std::vector<Points> series;
        vorla::Axis x, y;
    };
    // The axes are left unset, so the ranges come from the data. A single value is stretched to 0:
    // x = 5 gives 0 to 5. Data from -0.3 to 0.7 becomes -0.7 to 0.7, and data from 0.5 to 3.2
    // becomes 0 to 4. Values of -1, 0 and 1 with one -500 and one 500 among a hundred points end
    // at -2 to 2.
    const std::vector<Case> cases = {
        { "all x at 5", { { { 5, 1 }, { 5, 2 } } }, { 0, 5 }, { 1, 2 } },
        { "no accepted point", { { { inf, 1 }, { 2, notANumber } } }, { -1, 1 }, { -1, 1 } },
        { "two series side by side",
          { line (0, 10, 11, [] (double) { return 1; }), line (20, 30, 11, [] (double) { return 1; }) },
          { 0, 30 },
          { 0, 1 } },
        { "wild values tamed by the percentiles",
          { line (0, 99, 100, [] (double x) { return x == 0    ? -500
                                                     : x == 99 ? 500
                                                               : std::fmod (x, 3.0) - 1.0; }) },
          { 0, 99 },
          { -2, 2 } },
        { "made symmetric about 0", { line (0, 1, 11, [] (double x) { return x - 0.3; }) }, { 0, 1 }, { -0.7, 0.7 } },
        { "rounded out to integers", { line (0, 1, 10, [] (double x) { return 0.5 + 2.7 * x; }) }, { 0, 1 }, { 0, 4 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All four series are set in each round, the unused ones to no points, so that nothing of
        // the previous case counts.
        for (int i = 0; i < 4; ++i)
            setSeries (*graph, i, i < (int) c.series.size() ? c.series[(size_t) i] : Points{});
        show();
        EXPECT_DOUBLE_EQ (chart().axes.x.minimum, c.x.minimum);
        EXPECT_DOUBLE_EQ (chart().axes.x.maximum, c.x.maximum);
        // The y limits are computed from rounded sums such as 1 - 0.3, so they are compared with a
        // small tolerance.
        EXPECT_NEAR (chart().axes.y.minimum, c.y.minimum, 1e-12);
        EXPECT_NEAR (chart().axes.y.maximum, c.y.maximum, 1e-12);
    }
}

TEST_F (Plot, AnEmptyGraphDisablesThePlot)
{
    // The plot is enabled by real points first, so the second half proves a change and not merely
    // a starting state.
    setSeries (*graph, 0, { { 0, 0 }, { 1, 1 } });
    show();
    EXPECT_TRUE (plot->isEnabled());
    setSeries (*graph, 0, {});
    graph->dirty = 0;
    show();
    EXPECT_FALSE (plot->isEnabled());
}

TEST_F (Plot, AYTickSitsAtTheHeightOfItsValue)
{
    graph->axes = { { 0, 10 }, { 0, 10 } };
    setSeries (*graph, 0, line (0, 10, 101, [] (double) { return 1.0; }));
    show();
    ASSERT_TRUE (chart().valid());
    // The tick for 1 is the black stub left of the y axis; the red line runs at the same height.
    const int tickX = (int) chart().originX - 2;
    const auto tickRows = rowsOf (tickX, dark);
    const auto redRows = rowsOf (200, reddish);
    // If PLOT_PNG names a file, the picture is written there for a look by eye. This comes before
    // the assertions, so it also happens when they fail.
    if (auto dump = juce::SystemStats::getEnvironmentVariable ("PLOT_PNG", {}); dump.isNotEmpty())
    {
        juce::FileOutputStream out{ juce::File (dump) };
        // A FileOutputStream starts at the end of an existing file; going back to 0 overwrites it
        // instead of appending.
        out.setPosition (0);
        juce::PNGImageFormat().writeImageToStream (plot->getPicture(), out);
    }
    ASSERT_FALSE (redRows.empty());
    const int redRow = redRows.front();
    // One row of difference is allowed, because line and tick are rounded to pixels separately.
    EXPECT_TRUE (std::find_if (tickRows.begin(), tickRows.end(), [&] (int r) { return std::abs (r - redRow) <= 1; })
                 != tickRows.end());
}

TEST_F (Plot, InfiniteValuesLeaveTheCardAndNaNBreaksTheLine)
{
    graph->axes = { { 0, 4 }, { -1, 1 } };
    // The NaN at x = 2 takes away both segments that touch it, from 1 to 2 and from 2 to 3. The
    // segments from 0 to 1 and from 3 to 4 stay, which is what the four probes below look for.
    setSeries (*graph, 0, { { 0, 0.5 }, { 1, 0.5 }, { 2, notANumber }, { 3, 0.5 }, { 4, 0.5 } });
    setSeries (*graph, 1, { { 2, 0 }, { 3, inf } });
    show();
    const double y = chart().screenY (0.5);
    // Only red within 1.5 rows of the line's height counts, so red elsewhere in the column cannot
    // satisfy the test.
    auto isRed = [&] (double x)
    {
        const auto rows = rowsOf ((int) x, reddish);
        return std::any_of (rows.begin(), rows.end(), [&] (int r) { return std::abs (r - y) <= 1.5; });
    };
    EXPECT_TRUE (isRed (chart().screenX (0.5)));
    EXPECT_FALSE (isRed (chart().screenX (1.5)));
    EXPECT_FALSE (isRed (chart().screenX (2.5)));
    EXPECT_TRUE (isRed (chart().screenX (3.5)));
    // The green line climbs straight out through the top of the card.
    const auto green = rowsOf ((int) chart().screenX (2.0), greenish);
    ASSERT_FALSE (green.empty());
    // Rows are counted downwards, so a first row smaller than the area's top lies above the area.
    EXPECT_LT (green.front(), (int) chart().area.getY());
}

TEST_F (Plot, HugeAndEndlessRangesDrawTheirTicksInBoundedTime)
{
    // Each of these once ran a loop over every integer or every pi / 4 of the range.
    const std::vector<vorla::Axis> ranges = { { 0, 1e9 }, { -1e18, 1e18 }, { 0, inf }, { 0, 1e17 * pi }, { 0, 1e300 } };
    // Thrown by the callback to leave forEachVisible from inside; ASSERT_NO_THROW turns it into an
    // ordinary failure.
    struct TooManyVisits
    {
    };
    for (const auto& range : ranges)
    {
        SCOPED_TRACE (range.maximum);
        // The walks that drawing makes, first on their own: a visit past the bound ends a walk at
        // once, so a walk over every tick fails here instead of hanging the drawing below. The
        // visits taken still reach across the whole range.
        for (const auto& ticks : { Graph::Ticks::decimal (range, 3.0), Graph::Ticks::pi (range) })
        {
            int visited = 0;
            double lastVisited = 0.0;
            // The walk is given the whole range as its window and 1000 as the number of visits it
            // may make, the same bound the callback enforces.
            ASSERT_NO_THROW (ticks.forEachVisible ({ range.minimum, range.maximum }, 1000.0,
                                                   [&] (double value)
                                                   {
                                                       if (++visited > 1000)
                                                           throw TooManyVisits{};
                                                       lastVisited = value;
                                                   }))
                << "more than 1000 of " << ticks.count << " ticks visited";
            // Without a visit lastVisited would still hold its starting 0, and the check of the
            // reach would mean nothing.
            ASSERT_GE (visited, 1);
            // An endless range has no last tick to reach.
            if (std::isfinite (range.maximum))
            {
                // With more ticks than visits only every stride-th can be taken: 5000 ticks give a
                // stride of 5, so the last visit may lie up to 10 steps before the last tick. The
                // factor 2 leaves room for rounding.
                const double stride = std::ceil (ticks.count / 1000.0);
                EXPECT_GE (lastVisited, ticks.last() - 2.0 * stride * ticks.step) << ticks.count << " ticks";
            }
        }

        // Each range is drawn once on x and once on y, with an ordinary range on the other axis.
        // Coming back from show() is the whole check.
        for (bool onX : { true, false })
        {
            graph->axes = onX ? Graph::Axes{ range, { -1, 1 } } : Graph::Axes{ { 0, 1 }, range };
            setSeries (*graph, 0, { { 0, 0 }, { 1, 1 } });
            // setSeries has just put this y back to 0, so it alternates between 0.001 and 0.002
            // and differs from the previous drawing each time. Changed axes alone would not
            // redraw.
            graph->data[0].items[0].y = graph->data[0].items[0].y + (onX ? 1e-3 : 2e-3); // a change to redraw
            show();
        }
    }
}

TEST_F (Plot, ALongEndLabelIsMovedInsideTheCardWhole)
{
    // The label of 1e9 is wider than the room right of its tick: centred there, its end would lie
    // under the card's frame.
    graph->axes = { { 0, 1e9 }, { -1, 1 } };
    setSeries (*graph, 0, { { 0, 0 }, { 1e9, 0.5 } });
    show();
    ASSERT_TRUE (chart().valid());

    const auto label = Graph::strf (1e9, "%.2f");
    // The same text is drawn alone, with room on all sides, to learn how many dark pixels the
    // complete label has.
    juce::Image alone (juce::Image::RGB, 200, 20, true);
    {
        // The Graphics lives in a block of its own so that it is finished before the pixels are
        // read.
        juce::Graphics g (alone);
        g.fillAll (juce::Colour (Graph::cardColour));
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font ("Times New Roman", 10.0f, juce::Font::plain));
        g.drawSingleLineText (label, 10, 14);
    }
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            ink += dark (alone.getPixelAt (x, y)) ? 1 : 0;

    // Below the ticks, right of the middle and inside the frame, only the end label is drawn.
    int shown = 0;
    // The rows from 8 above to 2 below this baseline hold the digits of the 10 point font and stay
    // clear of the ticks.
    const int baseline = (int) (chart().originY + 12.0f);
    for (int y = baseline - 8; y <= baseline + 2; ++y)
        for (int x = 200; x < 400 - 9; ++x)
            shown += dark (pixel (x, y)) ? 1 : 0;
    // Two percent may be lost to different antialiasing at another position: of 200 dark pixels
    // 196 must show. A digit cut off would cost more.
    EXPECT_GE (shown, ink * 98 / 100) << "of " << ink;
}

TEST (PlotTicks, DecimalAndPiTicksOfKnownRanges)
{
    // The window and the million visits are far larger than these ranges need, so no tick is
    // skipped and the list is complete.
    auto values = [] (const Graph::Ticks& t)
    {
        std::vector<double> v;
        t.forEachVisible ({ -1e9, 1e9 }, 1e6, [&] (double x) { v.push_back (x); });
        return v;
    };
    const auto hundred = Graph::Ticks::decimal ({ 0, 100 }, 3.0);
    EXPECT_EQ (values (hundred), (std::vector<double>{ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }));
    // Decimal ticks stand on whole numbers, so between 0 and 0.5 only 0 is left.
    EXPECT_EQ (values (Graph::Ticks::decimal ({ 0, 0.5 }, 3.0)), (std::vector<double>{ 0 }));
    // The whole numbers inside -3.5 to 12.7 run from -3 to 12, which makes 16.
    const auto integers = values (Graph::Ticks::decimal ({ -3.5, 12.7 }, 4.0));
    ASSERT_EQ (integers.size(), 16u);
    EXPECT_EQ (integers.front(), -3.0);
    EXPECT_EQ (integers.back(), 12.0);

    // Pi ticks are pi / 4 apart: a full circle has 8 steps and so 9 ticks, half a circle 5.
    const auto circle = values (Graph::Ticks::pi ({ 0, 2 * pi }));
    ASSERT_EQ (circle.size(), 9u);
    EXPECT_DOUBLE_EQ (circle.back(), 2 * pi);
    EXPECT_EQ (values (Graph::Ticks::pi ({ -pi / 2, pi / 2 })).size(), 5u);

    // Where ticks are denser than the visits allowed, every so many is taken, within the range.
    const auto dense = Graph::Ticks::pi ({ 0, 1e17 * pi });
    int visited = 0;
    dense.forEachVisible ({ 0, 1e17 * pi }, 500,
                          [&] (double v)
                          {
                              EXPECT_LE (v, 1e17 * pi);
                              ++visited;
                          });
    // The lower bound rules out a walk that keeps within its limit by stopping early or taking far
    // too few ticks.
    EXPECT_GT (visited, 100);
    EXPECT_LE (visited, 500);
}

TEST (PlotText, LabelsAndTheirPrecision)
{
    // Trailing zeros after the decimal point go, and the point with them: "3.00" becomes "3". The
    // zeros of "100" stay, and a rounded negative keeps its sign.
    EXPECT_EQ (Graph::strf (2.5, "%.2f"), "2.5");
    EXPECT_EQ (Graph::strf (3, "%.2f"), "3");
    EXPECT_EQ (Graph::strf (-0.001, "%.2f"), "-0");
    EXPECT_EQ (Graph::strf (100, "%.0f"), "100");

    // Built from its code point, so the comparison does not depend on the encoding of the source.
    const juce::String p = juce::String::charToString ((juce::juce_wchar) 0x03c0);
    // A factor or a denominator of 1 is left out, so pi itself is the bare letter.
    EXPECT_EQ (Graph::Label (3 * pi / 4, true), "3" + p + "/4");
    EXPECT_EQ (Graph::Label (-pi / 2, true), "-" + p + "/2");
    EXPECT_EQ (Graph::Label (2 * pi, true), "2" + p);
    EXPECT_EQ (Graph::Label (pi, true), p);
    EXPECT_EQ (Graph::Label (0, true), "0");
    EXPECT_EQ (Graph::Label (1e-9, true), "0"); // within a millionth of 0: no "0" multiple of pi
    EXPECT_EQ (Graph::Label (1e30 * pi, true), Graph::strf (1e30 * pi, "%.2f")); // beyond any fraction

    struct Case
    {
        double span;
        const char* text;
    };
    // The narrower the axis, the more decimals: none at a span of 50, one at 10, two at 0.5, three
    // at 0.05. Spans of 100 and 0 give two decimals. 1.23449 must be rounded once: by way of
    // 1.2345 it could end as 1.235.
    for (auto c : { Case{ 10, "1.2" }, Case{ 0.5, "1.23" }, Case{ 0.05, "1.234" }, Case{ 50, "1" }, Case{ 100, "1.23" },
                    Case{ 0, "1.23" } })
        EXPECT_EQ (Graph::Label (1.23449, false, { 0, c.span }), c.text) << c.span;

    // The fractions come in lowest terms with the sign in the numerator. 1.0 / 3.0 is not exactly
    // a third, so it is found only by way of the tolerance.
    const Graph::Fraction threeQuarters (0.75, 1e-6, 100), third (1.0 / 3.0, 1e-6, 100), negative (-2.5, 1e-6, 100);
    EXPECT_EQ (std::make_pair (threeQuarters.numerator, threeQuarters.denominator), std::make_pair (3, 4));
    EXPECT_EQ (std::make_pair (third.numerator, third.denominator), std::make_pair (1, 3));
    EXPECT_EQ (std::make_pair (negative.numerator, negative.denominator), std::make_pair (-5, 2));
}

TEST_F (Plot, WheelAndCloseCross)
{
    setSeries (*graph, 0, { { 0, 0 }, { 1, 1 } });
    show();
    juce::MouseWheelDetails up{}, sideways{};
    up.deltaY = 1.0f;
    sideways.deltaX = 1.0f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, plot.get(), plot.get(), juce::Time(), {}, juce::Time(), 1, false);
    // Each notch upwards multiplies the x zoom by 1.5, so three give 3.375. The sideways notch
    // below divides by 1.5 again, to 2.25, and the y zoom stays at 1.
    for (int i = 0; i < 3; ++i)
        plot->mouseWheelMove (event, up);
    EXPECT_FLOAT_EQ (chart().zoomX, 3.375f);
    plot->mouseWheelMove (event, sideways);
    EXPECT_FLOAT_EQ (chart().zoomX, 2.25f);
    EXPECT_FLOAT_EQ (chart().zoomY, 1.0f);

    // Enables the plot first, since an earlier press may have closed it, and returns whether it is
    // still enabled after the press.
    auto press = [&] (float x, float y)
    {
        plot->setEnabled (true);
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, plot.get(), plot.get(), juce::Time(), { x, y }, juce::Time(), 1, false);
        plot->mouseDown (e);
        return plot->isEnabled();
    };
    // The cross sits in the top right corner: a press 10 units from both edges closes the plot,
    // one 40 units from the right edge does not.
    EXPECT_FALSE (press (390, 10));
    EXPECT_TRUE (press (360, 0));
}

TEST_F (Plot, OnlyAChangedSeriesRedraws)
{
    setSeries (*graph, 0, { { 0, 0 }, { 1, 1 } });
    show();
    // A juce::Image shares its pixels when copied; createCopy makes separate ones that a later
    // drawing cannot change.
    const auto before = plot->getPicture().createCopy();
    // Only the axes differ here. Even with updated raised, the picture has to stay the same pixel
    // for pixel until a point changes.
    graph->axes = { { -5, 5 }, { -5, 5 } };
    graph->updated = true;
    show();
    int changed = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            changed += before.getPixelAt (x, y) != plot->getPicture().getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (changed, 0);

    graph->data[0].items[1].y = 2;
    graph->updated = true;
    show();
    EXPECT_DOUBLE_EQ (chart().axes.x.minimum, -5.0); // now the new axes show too
}

TEST (PlotHandOver, TheReaderAlwaysSeesAWholeStateAndTheWriterNeverWaits)
{
    // The writer publishes states in which every point holds the state's number and the count
    // follows from it; a torn copy would mix two states.
    auto handOver = std::make_unique<Code::GraphHandOver>();
    std::atomic<bool> stop{ false };
    std::atomic<int> published{ 0 };
    std::thread writer (
        [&]
        {
            auto source = std::make_unique<vorla::Graph>();
            for (int state = 1; !stop.load(); ++state)
            {
                // The state alone decides the series and its length, so the reader can work out
                // both: state 1801 fills series 1 with 100 + 1 = 101 points. The other three
                // series still hold older states, which is why the reader checks just this one.
                auto& series = source->data[state % 4];
                series.count = 0;
                const int n = 100 + state % 900;
                for (int i = 0; i < n; ++i)
                    series.add ({ (double) state, (double) state });
                source->dirty = state;
                source->updated = true;
                handOver->publish (*source);
                published = state;
            }
        });

    int seen = 0, last = 0;
    while (seen < 2000)
    {
        // fetch returns false when nothing new has been published since the last one; the reader
        // then gives the writer a chance to run.
        if (!handOver->fetch())
        {
            std::this_thread::yield();
            continue;
        }
        // The writer goes on publishing while this reference is read, so the copy behind it must
        // stay untouched until the next fetch.
        const auto& copy = handOver->current();
        const int state = copy.dirty;
        EXPECT_GE (state, last); // never an older state than one already seen
        last = state;
        const auto& series = copy.data[state % 4];
        ASSERT_EQ (series.count, (unsigned) (100 + state % 900));
        for (unsigned i = 0; i < series.count; ++i)
            ASSERT_EQ (series.items[i].y, (double) state);
        ++seen;
    }
    stop = true;
    writer.join();
    // Compared after join, when the writer's last number is stored. Each successful fetch must
    // have brought a state of its own, so there cannot be more of them than published states.
    EXPECT_GE (published.load(), seen);
}

TEST (PlotHandOver, ACorruptedCountIsCutToTheCapacity)
{
    auto source = std::make_unique<vorla::Graph>();
    // The largest 32-bit count, far beyond the array. Readers loop up to count, so one that was
    // passed on unchanged would lead them past the last item.
    source->data[0].count = 0xffffffffu;
    source->updated = true;
    Code::GraphHandOver handOver;
    handOver.publish (*source);
    ASSERT_TRUE (handOver.fetch());
    EXPECT_EQ (handOver.current().data[0].count, source->data[0].size());
}
