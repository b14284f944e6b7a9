/*
 * Checks how a tabbed component divides its bounds between the tab bar and the page. The first
 * test takes the default getTabArea through layout and then by a direct call; the second overrides
 * it and checks both the bounds and the painted pixels. Both set the component up through Tabs,
 * whose black background and blue tab let the pixel counts tell bare background from page.
 */
#include "tests/framework-extensions/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
struct Tabs
{
    explicit Tabs (juce::TabbedComponent& t)
        : tabs (t)
    {
        tabs.setTabBarDepth (30);
        tabs.setOutline (0);
        tabs.setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::black);
        // The false leaves the page owned by this struct: it is a plain member, which the
        // component must not delete.
        tabs.addTab ("One", juce::Colours::blue, &page, false);
    }

    juce::TabbedComponent& tabs;
    juce::Component page;
};

TEST (TabArea, ByDefaultTheBarTakesTheTabDepthFromItsSide)
{
    struct Case
    {
        juce::TabbedButtonBar::Orientation orientation;
        juce::Rectangle<int> bar, page;
    };

    // With a depth of 30 in 200 x 100, a bar at the top or bottom leaves 70 rows to the page, and
    // one at a side leaves 170 columns.
    for (auto c : { Case{ juce::TabbedButtonBar::TabsAtTop, { 0, 0, 200, 30 }, { 0, 30, 200, 70 } },
                    Case{ juce::TabbedButtonBar::TabsAtBottom, { 0, 70, 200, 30 }, { 0, 0, 200, 70 } },
                    Case{ juce::TabbedButtonBar::TabsAtLeft, { 0, 0, 30, 100 }, { 30, 0, 170, 100 } },
                    Case{ juce::TabbedButtonBar::TabsAtRight, { 170, 0, 30, 100 }, { 0, 0, 170, 100 } } })
    {
        juce::TabbedComponent component (c.orientation);
        Tabs t (component);
        component.setBounds (0, 0, 200, 100);
        EXPECT_EQ (component.getTabbedButtonBar().getBounds(), c.bar) << (int) c.orientation;
        EXPECT_EQ (t.page.getBounds(), c.page) << (int) c.orientation;
    }

    // The outline side under the tabs is dropped; a short component gives the bar everything.
    juce::TabbedComponent component (juce::TabbedButtonBar::TabsAtTop);
    Tabs t (component);
    component.setOutline (2);
    component.setBounds (0, 0, 200, 20);
    EXPECT_EQ (component.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_TRUE (t.page.getBounds().isEmpty());

    // Both arguments are changed in place, so they must be variables: content loses the bar's 30
    // rows, and outline loses its top side, the first of top, left, bottom, right.
    auto content = juce::Rectangle<int> (0, 0, 200, 100);
    juce::BorderSize<int> outline (2);
    EXPECT_EQ (component.getTabArea (content, outline, juce::TabbedButtonBar::TabsAtTop),
               juce::Rectangle<int> (0, 0, 200, 30));
    EXPECT_EQ (content, juce::Rectangle<int> (0, 30, 200, 70));
    EXPECT_EQ (outline, juce::BorderSize<int> (0, 2, 2, 2));
}

/** Leaves a 10 px gap under a bar that is only half as wide as the component. */
struct GappedTabs : public juce::TabbedComponent
{
    GappedTabs()
        : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
    {
    }

    juce::Rectangle<int> getTabArea (juce::Rectangle<int>& content, juce::BorderSize<int>& outline,
                                     juce::TabbedButtonBar::Orientation) override
    {
        outline.setTop (0);
        // Each removeFromTop shrinks content itself: of 100 rows, 70 are left after the bar and 60
        // after the gap, starting at y 40.
        auto bar = content.removeFromTop (getTabBarDepth());
        content.removeFromTop (10);
        // Only the returned bar is halved, 200 to 100; content keeps its full width.
        return bar.withWidth (bar.getWidth() / 2);
    }
};

TEST (TabArea, LayoutAndPaintingFollowAnOverride)
{
    GappedTabs component;
    Tabs t (component);
    component.setBounds (0, 0, 200, 100);

    EXPECT_EQ (component.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (0, 0, 100, 30));
    EXPECT_EQ (t.page.getBounds(), juce::Rectangle<int> (0, 40, 200, 60)) << "the panels stay full width";

    auto image = snapshot (component);
    auto isBlack = [] (juce::Colour c) { return c == juce::Colours::black; };
    auto isBlue = [] (juce::Colour c) { return c == juce::Colours::blue; };
    // The gap covers rows 30 to 39; rows 31 to 38 are counted, which keeps one row clear of the
    // bar and of the page.
    EXPECT_EQ (countPixels (image, { 0, 31, 200, 8 }, isBlack), 200 * 8) << "the gap shows the background";
    EXPECT_EQ (countPixels (image, { 0, 41, 200, 58 }, isBlue), 200 * 58) << "the page area the tab's colour";
    EXPECT_EQ (countPixels (image, { 101, 0, 99, 30 }, isBlack), 99 * 30) << "beside the short bar";
}
} // namespace
