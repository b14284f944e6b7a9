/*
 * Checks the window's arithmetic alone: sizes and flags go in, rectangles and numbers come out,
 * and no window is made. A helper fills the input and calls arrange, and tables of cases then
 * compare the result for each mode. The sizes sit on both sides of the limits where the layout
 * changes, so a shifted limit shows up as a wrong rectangle or mode.
 */
#include "window/layout/WindowLayout.h"

#include <gtest/gtest.h>

namespace
{
using Mode = WindowLayout::Mode;
using R = juce::Rectangle<int>;

// The defaults stand for a closed studio, controls that end at 260 and flags of 9, so each test
// names only what it varies.
WindowLayout layout (bool synth, bool full, int w, int h, bool studio = false, int bottom = 260, int flags = 9)
{
    WindowLayout::Input in;
    in.synth = synth;
    in.fullScreen = full;
    in.width = w;
    in.height = h;
    in.studioVisible = studio;
    in.controlsBottom = bottom;
    in.displayFlags = flags;
    return WindowLayout::arrange (in);
}

TEST (WindowLayout, ModeFollowsSizeAndFullScreen)
{
    // Wide needs a width of at least 960 and a height of at most 480. One unit more in height or
    // one less in width gives tall, and full screen wins over both.
    EXPECT_EQ (WindowLayout::modeOf (false, 960, 480), Mode::wide);
    EXPECT_EQ (WindowLayout::modeOf (false, 960, 481), Mode::tall);
    EXPECT_EQ (WindowLayout::modeOf (false, 959, 300), Mode::tall);
    EXPECT_EQ (WindowLayout::modeOf (true, 1920, 500), Mode::fullScreen);
}

TEST (WindowLayout, FlagsFeedTheDisplaysOnlyWhenTheTabsAreInside)
{
    struct Case
    {
        bool full;
        int w, h, flags, display, layoutWord;
    };
    // In the compact case 9 loses its lowest bit and both words are 8, while at 640 x 357 the 8
    // gains that bit and both become 9. At 640 x 260 the two differ: the displays keep 17 and the
    // layout word drops to 16. Full screen passes 5 through unchanged.
    for (const auto& c : { Case{ false, 400, 250, 9, 8, 8 }, // compact: tabs lie outside the window
                           Case{ false, 640, 357, 8, 9, 9 }, Case{ false, 640, 260, 17, 17, 16 },
                           Case{ false, 1280, 600, 5, 1, 1 }, // wide: both words become 1
                           Case{ true, 1600, 1000, 5, 5, 5 } })
    {
        const auto l = layout (true, c.full, c.w, c.h, false, 260, c.flags);
        EXPECT_EQ (l.displayFlags, c.display) << c.w << "x" << c.h;
        EXPECT_EQ (l.layoutFlags, c.layoutWord) << c.w << "x" << c.h;
    }
}

TEST (WindowLayout, TransportRowSitsBelowTheControls)
{
    // The row follows the controls' bottom edge with a gap of 10: 470 puts it at 480 here, and the
    // default 260 puts it at 270 for the effect below.
    const auto synth = layout (true, false, 400, 250, false, 470);
    EXPECT_EQ (synth.exampleBox, R (20, 480, 158, 20));
    EXPECT_EQ (synth.record, R (328, 480, 52, 20));
    EXPECT_EQ (synth.barSlider, R (20, 460, 360, 15));

    const auto effect = layout (false, false, 400, 250);
    EXPECT_EQ (effect.third, R (20, 270, 52, 20));
    EXPECT_EQ (effect.exampleBox, R (75, 270, 160, 20));
    EXPECT_EQ (effect.play, R (234, 270, 47, 20));
    // An effect has no keyboard, so no height is kept for one.
    EXPECT_EQ (effect.keyboardHeight, 0);
}

TEST (WindowLayout, TabAreaByMode)
{
    struct Case
    {
        bool full;
        int w, h;
        R tabs, edit;
        int contentHeight;
    };
    // The height is the window's less 10, up to 293: 250 gives 240, while 600 and 700 both give
    // 293. The edit button starts 28 above the tabs' bottom edge, as in 5 + 240 - 28 = 217, and 10
    // in from their left; full screen keeps to this too, with 310 + 645 - 28 = 927.
    for (const auto& c : { Case{ false, 400, 250, R (400, 5, 230, 240), R (410, 217, 60, 20), 260 },
                           Case{ false, 800, 700, R (400, 5, 390, 293), R (410, 270, 60, 20), 260 },
                           Case{ false, 1280, 600, R (400, 5, 240, 293), R (410, 270, 60, 20), 260 },
                           Case{ true, 1600, 1000, R (10, 310, 386, 1000 - 40 - 315), R (20, 927, 60, 20), 0 } })
    {
        const auto l = layout (true, c.full, c.w, c.h);
        EXPECT_EQ (l.tabs, c.tabs) << c.w << "x" << c.h;
        EXPECT_EQ (l.edit, c.edit) << c.w << "x" << c.h;
        EXPECT_EQ (l.tabContentHeight, c.contentHeight);
        // Full screen still works out a place for the button but does not show it.
        EXPECT_EQ (l.editVisible, !c.full);
    }
}

TEST (WindowLayout, KeyboardAndStudioByMode)
{
    struct Case
    {
        bool full;
        int w, h;
        bool studio;
        R studioBounds, keyboard;
        int lowest, highest, divisor;
    };
    // In the first case the keyboard starts at 310, below a window only 250 high. One unit of
    // width, from 640 to 641, changes the keys from 21..108 to the whole range 0..127. In the
    // third case only 350 - 5 - 307 = 38 would be left above the keyboard, yet the studio is still
    // 100 high.
    for (const auto& c : {
             Case{ false, 400, 250, false, {}, R (0, 310, 400, 50), 36, 84, 29 },
             Case{ false, 640, 800, true, R (4, 307, 631, 438), R (0, 750, 640, 50), 21, 108, 52 },
             Case{ false, 641, 400, true, R (4, 307, 632, 100), R (0, 350, 641, 50), 0, 127, 70 },
             Case{ false, 1280, 600, true, R (644, 5, 631, 590), R (0, 550, 640, 50), 0, 127, 70 },
             Case{ true, 1600, 1000, true, R (400, 5, 1195, 990), R (10, 960, 385, 35), 21, 108, 52 },
         })
    {
        const auto l = layout (true, c.full, c.w, c.h, c.studio);
        EXPECT_EQ (l.placesStudio, c.studio);
        // The studio's rectangle is compared only when the layout places one.
        if (c.studio)
        {
            EXPECT_EQ (l.studio, c.studioBounds) << c.w << "x" << c.h;
        }
        EXPECT_EQ (l.keyboard, c.keyboard) << c.w << "x" << c.h;
        EXPECT_EQ (l.lowestKey, c.lowest);
        EXPECT_EQ (l.highestKey, c.highest);
        EXPECT_EQ (l.keyWidthDivisor, c.divisor);
        EXPECT_EQ (l.resizer, R (c.w - 16, c.h - 16, 16, 16));
    }
}

TEST (WindowLayout, OpeningAndClosingTheStudio)
{
    // Opening takes the larger of the given height and 640 units, then adds 10. So 300 gives 650
    // and 900 gives 910, and at scale 2 the result is 1280 + 10 = 1290, with the 10 left unscaled.
    const auto open = WindowLayout::toggleStudio (true, true, 1.0f, 1.0f, 300);
    EXPECT_EQ (open.height, 650) << "never shorter than 640 units plus 10";
    EXPECT_EQ (open.maximum, R (0, 0, 3840, 2160));
    EXPECT_EQ (WindowLayout::toggleStudio (true, true, 1.0f, 1.0f, 900).height, 910);
    EXPECT_EQ (WindowLayout::toggleStudio (true, false, 2.0f, 2.0f, 300).height, 1290);

    const auto synth = WindowLayout::toggleStudio (false, true, 1.0f, 1.0f, 0);
    EXPECT_EQ (synth.height, 357);
    EXPECT_EQ (synth.maximum, R (0, 0, 640, 357));
    const auto effect = WindowLayout::toggleStudio (false, false, 1.5f, 1.5f, 0);
    EXPECT_EQ (effect.height, 460);
    // The smallest size grows with the scale: 400 x 250 times 1.5 is 600 x 375.
    EXPECT_EQ (effect.minimum, R (0, 0, 600, 375));

    EXPECT_EQ (WindowLayout::firstSize (false, 1.0f), juce::Point<int> (400, 250));
    EXPECT_EQ (WindowLayout::firstSize (true, 1.0f), juce::Point<int> (640, 800));
    EXPECT_EQ (WindowLayout::startLimits (1.0f).maximum, R (0, 0, 640, 310));
}
} // namespace
