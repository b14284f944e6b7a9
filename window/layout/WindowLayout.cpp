/*
 * Turns a window size, a mode and a few flags into rectangles, flag words and keyboard ranges,
 * touching no component. arrange() settles the mode first and then works downwards, because later
 * values build on earlier ones: the edit box hangs from the tab area, and studio and keyboard
 * share the keyboard height. It stays in layout units, while toggleStudio(), firstSize() and
 * startLimits() multiply by a scale and cut the fraction off.
 */
#include "window/layout/WindowLayout.h"

WindowLayout::Mode WindowLayout::modeOf (bool fullScreen, int width, int height) noexcept
{
    if (fullScreen)
        return Mode::fullScreen;
    // 1000 x 500 is wide, 1000 x 501 is tall.
    return isHorizontal (width, height) ? Mode::wide : Mode::tall;
}

WindowLayout WindowLayout::arrange (const Input& in)
{
    WindowLayout l;
    const int w = in.width, h = in.height, b = in.controlsBottom;
    l.mode = modeOf (in.fullScreen, w, h);
    const bool full = l.mode == Mode::fullScreen, wide = l.mode == Mode::wide;

    l.helpMargin = full ? 4 : 0;

    if (wide)
    {
        l.displayFlags = feedBit;
        l.layoutFlags = fixedTabHeight;
    }
    else
    {
        // The incoming feed bit is dropped and decided again from the width: 9 gives tab bits of
        // 8, which stay 8 at width 400 and become 9 from 401.
        const int tabBits = in.displayFlags & ~feedBit;
        l.displayFlags = tabBits | (w >= 401 ? feedBit : 0);
        l.layoutFlags = tabBits | (h >= 270 ? fixedTabHeight : 0);
    }

    l.keyboardHeight = in.synth ? (full ? 40 : 50) : 0;
    const int k = l.keyboardHeight;

    const int row = b + 10;
    if (in.synth)
    {
        l.exampleBox = { 20, row, 158, 20 };
        l.play = { 177, row, 52, 20 };
        l.stop = { 228, row, 52, 20 };
        l.third = { 279, row, 52, 20 };
        l.record = { 328, row, 52, 20 };
        l.barSlider = { 20, b - 10, 360, 15 };
    }
    else
    {
        l.third = { 20, row, 52, 20 };
        l.exampleBox = { 75, row, 160, 20 };
        l.play = { 234, row, 47, 20 };
        l.stop = { 280, row, 47, 20 };
        l.record = { 330, row, 52, 20 };
    }

    const int tabWidth = juce::jmax (w, 640);
    // Tested before the mode, so a full screen less than 270 high gets the stretching area too;
    // wide mode sets the bit itself and never comes here.
    if ((l.layoutFlags & fixedTabHeight) == 0)
        l.tabs = { 400, 5, tabWidth - 410, h - 10 };
    else if (full)
        l.tabs = { 10, 310, 386, h - k - 315 };
    else if (wide)
        l.tabs = { 400, 5, 240, 293 };
    else
        l.tabs = { 400, 5, tabWidth - 410, 293 };

    l.tabContentHeight = full ? 0 : 260;
    l.editVisible = !full;
    l.edit = { l.tabs.getX() + 10, l.tabs.getBottom() - 28, 60, 20 };

    if (full)
        l.lowestKey = 21, l.highestKey = 108, l.keyWidthDivisor = 52;
    else if (w >= 641)
        l.lowestKey = 0, l.highestKey = 127, l.keyWidthDivisor = 70;
    else if (w >= 401)
        l.lowestKey = 21, l.highestKey = 108, l.keyWidthDivisor = 52;
    else
        l.lowestKey = 36, l.highestKey = 84, l.keyWidthDivisor = 29;

    // The floor stops the keyboard from rising further in a low window: h = 250 and k = 50 give
    // 247, not 200.
    const int keyboardTop = juce::jmax (h - k, 247);
    l.placesStudio = in.studioVisible;

    if (!in.studioVisible)
        l.keyboard = { 0, b + 50, w, k };
    else if (full)
    {
        l.studio = { 400, 5, w - 405, juce::jmax (h, 110) - 10 };
        l.keyboard = { 10, keyboardTop, 385, k - 5 };
    }
    else if (wide)
    {
        l.studio = { 644, 5, w - 649, juce::jmax (h, 110) - 10 };
        l.keyboard = { 0, keyboardTop, 640, k };
    }
    else
    {
        // With b = 260, h = 800 and k = 50 the studio runs from 307 to 745, 5 above the keyboard
        // at 750. Its height never falls below 100.
        l.studio = { 4, b + 47, w - 9, juce::jmax (h - k - (b + 47), 105) - 5 };
        l.keyboard = { 0, keyboardTop, w, k };
    }

    l.resizer = { w - 16, h - 16, 16, 16 };
    return l;
}

WindowLayout::StudioToggle WindowLayout::toggleStudio (bool show, bool synth, float r, float s, int studioBottom)
{
    const auto scaled = [] (int units, float factor) { return (int) ((float) units * factor); };
    const int collapsed = synth ? 357 : 307;

    // The 10 is added after scaling, so the margin stays 10 component units at any s: a bottom of
    // 700 at s = 1.5 gives 1060.
    if (show)
        return { { 0, 0, scaled (400, r), scaled (250, r) },
                 { 0, 0, scaled (3840, r), scaled (2160, r) },
                 (int) (s * (float) juce::jmax (studioBottom, 640)) + 10 };

    return { { 0, 0, scaled (400, r), scaled (250, r) },
             { 0, 0, scaled (640, r), scaled (collapsed, r) },
             (int) (s * (float) collapsed) };
}

juce::Point<int> WindowLayout::firstSize (bool studioVisible, float s)
{
    return studioVisible ? juce::Point<int> ((int) (640 * s), (int) (800 * s))
                         : juce::Point<int> ((int) (400 * s), (int) (250 * s));
}

WindowLayout::StudioToggle WindowLayout::startLimits (float s)
{
    return { { 0, 0, (int) (400 * s), (int) (250 * s) }, { 0, 0, (int) (640 * s), (int) (310 * s) }, 0 };
}
