#pragma once

#include "studio/plot/GraphHandOver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Code
{
/** The studio's plot of the graph a mini plugin draws: up to four series of points on a cream
    card with axes, ticks and end labels, and a read-out of the point nearest the mouse.

    The render thread hands each new state of the graph over with update (graph); the message
    thread rebuilds its series list from it and, when a series changed, renders a picture that
    painting only blits. */
class Graph : public juce::Component, public juce::AsyncUpdater
{
public:
    using Source = vorla::Generic::Graph<44100>;
    using Point = Source::Point;
    using Axis = Source::Axis;
    using Axes = Source::Axes;

    class Series;
    class Data;
    class Chart;
    class Fraction;
    class Ticks;

    /** One drawn point: where it is on screen (component units) and its values. */
    struct DataPoint
    {
        float x = 0.0f, y = 0.0f;
        double valueX = 0.0, valueY = 0.0;
    };

    Graph();
    ~Graph() override;

    /** Render thread. Takes the graph's state when its updated flag is set and asks the message
        thread to look at it. Never waits for the message thread. */
    void update (const vorla::Graph& graph) noexcept;

    /** Message thread. Renders the picture from the current copy. */
    void update();

    /** Message thread. Empties the plot and hides it. */
    void clear();

    /** Message thread. A new zoom re-renders the picture. */
    void setZoom (float x, float y);

    /** Message thread: the state last taken from the render thread. */
    vorla::Graph& getCopy() noexcept { return handOver.current(); }
    const vorla::Graph& getCopy() const noexcept { return handOver.current(); }

    const Data& getData() const noexcept { return *data; }
    const Chart& getChart() const noexcept { return *chart; }
    const juce::Image& getPicture() const noexcept { return picture; }
    const juce::Array<DataPoint>& getReadout() const noexcept { return readout; }

    /** Whether the top-right close cross shows (the impulse plot has none). */
    bool closeCross = true;

    static juce::Colour seriesColour (int index);
    static constexpr juce::uint32 cardColour = 0xfffff8d0;

    /** Text of a value: two decimals with trailing zeros and a trailing point removed, or in
        multiples of pi. The three-argument form takes its precision from the axis' span. */
    static juce::String Label (double value, bool pi);
    static juce::String Label (double value, bool pi, const Axis& axis);

    /** printf-style text of one value with trailing zeros removed, in a per-thread string. */
    static const juce::String& strf (double value, const char* format);

    /** Whether a value is a whole multiple of pi / 4, within a millionth of one. */
    static bool isPiMultiple (double value) noexcept;

    void handleAsyncUpdate() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** The index of the read-out entry nearest to a position, -1 when the list is empty. */
    int nearestReadout (juce::Point<float> position) const noexcept;

private:
    void drawAxes (juce::Graphics&) const;
    void drawSeries (juce::Graphics&, int index, juce::Colour);
    static float displayScale();

    GraphHandOver handOver;
    juce::Image picture;
    std::unique_ptr<Data> data;
    std::unique_ptr<Chart> chart;
    bool mouseOver = false;
    juce::Array<DataPoint> readout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Graph)
};
} // namespace Code
