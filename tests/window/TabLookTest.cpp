/*
 * Measures and paints the tabbed component with its look and compares rectangles, single pixels
 * and button widths. One small fixture builds the tabs in a given size with a bar 24 deep and an
 * indent of 4, and the tests vary the size, the content height, the logo or the tab names. Nothing
 * is put on the desktop: painting goes into images.
 */
#include "studio/look/LookAndFeel_TB.h"
#include "studio/look/TabbedComponent_.h"

#include <gtest/gtest.h>

namespace
{
struct Tabs
{
    Tabs (int width, int height, int contentHeight)
    {
        tabs.setLookAndFeel (&look);
        tabs.setTabBarDepth (24);
        tabs.setIndent (4);
        tabs.contentHeight = contentHeight;
        // The last argument leaves the page with this struct, which holds it as a member; the tabs
        // must not delete it.
        tabs.addTab ("Scope", juce::Colours::grey, &page, false);
        tabs.setBounds (0, 0, width, height);
    }
    // A look may not go while a component still uses it, so the tabs let go of it first.
    ~Tabs() { tabs.setLookAndFeel (nullptr); }

    juce::BorderSize<int> outline()
    {
        auto content = tabs.getLocalBounds();
        juce::BorderSize<int> border (1);
        // The border goes in as 1 on each side and comes back as the outline for the tab bar at
        // the top.
        tabs.getTabArea (content, border, juce::TabbedButtonBar::TabsAtTop);
        return border;
    }

    LookAndFeel_TB look;
    TabbedComponent_ tabs;
    juce::Component page;
};

TEST (TabbedComponent_, ContentHeightLimitsThePagesWhenThereIsRoom)
{
    struct Case
    {
        // With height 300 and content height 260, the outline's bottom is 300 - 260 = 40 and the
        // page is 300 - 24 - 40 - 2 * 4 = 228 high. At height 250 there is no room to spare, so
        // the bottom stays 1 and the page gets 217. A content height of 0 sets no limit and gives
        // 267.
        int height, contentHeight, outlineBottom;
        juce::Rectangle<int> page;
    };

    // The page lies inside the outline and the indent of 4: the outline's top is always 0.
    for (const auto& c : { Case{ 300, 260, 40, { 5, 28, 230, 228 } }, Case{ 250, 260, 1, { 5, 28, 230, 217 } },
                           Case{ 300, 0, 1, { 5, 28, 230, 267 } } })
    {
        Tabs t (240, c.height, c.contentHeight);
        EXPECT_EQ (t.outline().getTop(), 0);
        EXPECT_EQ (t.outline().getBottom(), c.outlineBottom) << c.height << " " << c.contentHeight;
        EXPECT_EQ (t.page.getBounds(), c.page) << c.height << " " << c.contentHeight;
        EXPECT_EQ (t.tabs.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (0, 0, 240, 24));
    }
}

/** The window's tabs with a logo drawn in pure red, so that it is easy to find. */
bool logoDrawn (int contentHeight)
{
    Tabs t (240, 300, contentHeight);
    juce::Image logo (juce::Image::ARGB, 360, 64, true);
    logo.clear (logo.getBounds(), juce::Colours::red);
    t.tabs.logo = &logo;

    const auto snapshot = t.tabs.createComponentSnapshot (t.tabs.getLocalBounds(), false);
    // The point is (159, 276), 16 below the 260 that the bar and page take up, so red there can
    // come only from the logo.
    return snapshot.getPixelAt (240 - 11 - 70, 260 + 4 + 12) == juce::Colours::red;
}

TEST (TabbedComponent_, LogoShowsBelowFixedHeightPagesOnly)
{
    EXPECT_TRUE (logoDrawn (260));
    EXPECT_FALSE (logoDrawn (0));
}

TEST (LookAndFeel_TB, TwoLetterTabsMayBeNarrowerThanOthers)
{
    Tabs t (600, 300, 0);
    t.tabs.addTab ("IR", juce::Colours::grey, nullptr, false);
    t.tabs.addTab ("Go on", juce::Colours::grey, nullptr, false);
    auto& bar = t.tabs.getTabbedButtonBar();

    // Two letters make the tab exactly as wide as the bar is deep; the five characters of the next
    // one need at least 49.
    EXPECT_EQ (t.look.getTabButtonBestWidth (*bar.getTabButton (1), 24), 24);
    EXPECT_GE (t.look.getTabButtonBestWidth (*bar.getTabButton (2), 24), 49);
    EXPECT_LE (t.look.getTabButtonBestWidth (*bar.getTabButton (0), 24), 24 * 8 + 1);
}

TEST (LookAndFeel_TB, UpperCornersAreRoundUnlessConnected)
{
    // White is filled into a clear image, so the alpha near each upper corner tells how much of
    // that pixel the shape covers: 255 for a square corner, less for a round one.
    const auto corner = [] (bool left, bool right)
    {
        juce::Image image (juce::Image::ARGB, 40, 24, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (LookAndFeel_TB::tabShape ({ 0, 0, 40, 24 }, left, right));
        return std::pair{ image.getPixelAt (1, 1).getAlpha(), image.getPixelAt (38, 1).getAlpha() };
    };

    EXPECT_LT (corner (false, false).first, 200);
    EXPECT_LT (corner (false, false).second, 200);
    EXPECT_EQ (corner (true, true).first, 255);
    EXPECT_EQ (corner (true, true).second, 255);
    // Each flag squares its own side only: here the right corner is full and the left one stays
    // round.
    EXPECT_EQ (corner (false, true).second, 255);
    EXPECT_LT (corner (false, true).first, 200);
}
} // namespace
