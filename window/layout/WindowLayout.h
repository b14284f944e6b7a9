#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's layout arithmetic, apart from any component: where everything goes for a size, a
    build and a mode. All positions are in layout units (component units divided by the window's
    scale). */
struct WindowLayout
{
    enum class Mode
    {
        tall,
        wide,
        fullScreen
    };

    struct Input
    {
        bool synth = true;
        bool fullScreen = false;
        int width = 400, height = 250;
        bool studioVisible = false;
        int controlsBottom = 260; // the controls' bottom extent
        int displayFlags = 9;
    };

    /** The display word's feed bit; the other bits mark the current tab. */
    static constexpr int feedBit = 1;

    /** The layout word's bit: the tab area has its fixed height. */
    static constexpr int fixedTabHeight = 1;

    static bool isHorizontal (int width, int height) noexcept { return width >= 960 && width >= 2 * height; }
    static Mode modeOf (bool fullScreen, int width, int height) noexcept;

    static WindowLayout arrange (const Input&);

    Mode mode = Mode::tall;
    int helpMargin = 0;
    int displayFlags = 0, layoutFlags = 0;

    juce::Rectangle<int> exampleBox, play, stop, third, record, barSlider;
    juce::Rectangle<int> tabs;
    int tabContentHeight = 260;
    bool editVisible = true;
    juce::Rectangle<int> edit;

    int keyboardHeight = 0;
    int lowestKey = 21, highestKey = 108, keyWidthDivisor = 52;
    juce::Rectangle<int> keyboard;
    bool placesStudio = false;
    juce::Rectangle<int> studio;
    juce::Rectangle<int> resizer;

    /** The window's size limits and height after the studio opens or closes, in component units. */
    struct StudioToggle
    {
        juce::Rectangle<int> minimum, maximum;
        int height;
    };

    /** r is the resizer's scale, s the window's; studioBottom the studio's bottom edge in layout units. */
    static StudioToggle toggleStudio (bool show, bool synth, float r, float s, int studioBottom);

    /** The size the first timer tick gives the window, in component units. */
    static juce::Point<int> firstSize (bool studioVisible, float s);

    /** The size limits the window starts with, in component units. */
    static StudioToggle startLimits (float s);
};
