/*
 * Tests the window's small widgets one by one: the combo box with nested menus, the meters' texts,
 * the wheel's return to rest, the combo box look and the corner resizer. Most are called directly,
 * with made-up mouse events or images to paint into, and need no window on screen. Only the wheel
 * test runs the message loop, as its listeners may be told later than the call that caused it.
 */
#include "window/widgets/CPUMeter.h"
#include "window/widgets/LookAndFeel_CB.h"
#include "window/widgets/Meter.h"
#include "window/widgets/Resizer.h"
#include "window/widgets/TreeComboBox.h"
#include "window/widgets/Wheel.h"

#include <gtest/gtest.h>

namespace
{
/** Runs the message loop until the condition holds; false when it never did. */
template <typename Condition>
bool runUntil (Condition condition)
{
    // Gives up after 2000 turns of 5 ms, about 10 s.
    for (int i = 0; i < 2000 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

TEST (TreeComboBox, PathsBecomeNestedMenusAndLeavesKeepTheirIds)
{
    TreeComboBox box;
    // The order of these calls matters: this path creates the folder "a" before the leaf "a" is
    // added, which the searches below rely on.
    box.addItem ("a/b/x", 1);
    box.addItem ("x", 2);
    box.addItem ("a", 3);
    box.addItem ("a/y", 4);

    EXPECT_EQ (box.getItemPath (1), "a/b/x");
    EXPECT_EQ (box.getItemPath (2), "x");
    EXPECT_EQ (box.getItemPath (3), "a");
    EXPECT_EQ (box.getItemPath (4), "a/y");
    // An id that was never added gives an empty path.
    EXPECT_EQ (box.getItemPath (5), "");

    // Folders are id 0 and don't count; a top-level leaf and a folder may share a name.
    EXPECT_EQ (box.getNumItems(), 4);
    // The last part of the path need not exist: "a/z" was never added, yet its folder "a" is
    // found. A name without a slash has no folder and gives null.
    auto* folder = TreeComboBox::getSubMenu (box.getRootMenu(), "a/z");
    ASSERT_NE (folder, nullptr);
    EXPECT_EQ (folder->text, "a");
    EXPECT_NE (folder->subMenu, nullptr);
    EXPECT_TRUE (folder->isEnabled);
    EXPECT_EQ (TreeComboBox::getSubMenu (box.getRootMenu(), "plain"), nullptr);

    // The folder "a" was added before the leaf "a", so a depth-first search meets it first.
    auto* found = TreeComboBox::findMenuItem (box.getRootMenu(), "a");
    ASSERT_NE (found, nullptr);
    EXPECT_NE (found->subMenu, nullptr);
    EXPECT_EQ (found->itemID, 0);
    // The search compares an item's own text, "y", and not its path "a/y".
    auto* leaf = TreeComboBox::findMenuItem (box.getRootMenu(), "y");
    ASSERT_NE (leaf, nullptr);
    EXPECT_EQ (leaf->itemID, 4);
    EXPECT_EQ (TreeComboBox::findMenuItem (box.getRootMenu(), "nothing"), nullptr);
}

TEST (TreeComboBox, SortedNamesGiveIndexEqualToIdMinusOne)
{
    TreeComboBox box;
    // Names of one folder stand together, so walking the menus from top to bottom meets the leaves
    // in the order they were added.
    const juce::StringArray names{ "Alpha", "deep/one", "deep/two", "deep/er/three", "zeta" };
    for (int i = 0; i < names.size(); ++i)
        box.addItem (names[i], i + 1);

    for (int i = 0; i < names.size(); ++i)
    {
        // The index counts leaves only. With "deep" and "er" counted too, "deep/one" would no
        // longer be at index 1 with id 2.
        EXPECT_EQ (box.getItemId (i), i + 1) << names[i];
        EXPECT_EQ (box.getItemPath (i + 1), names[i]);
    }

    box.setSelectedId (4, juce::dontSendNotification);
    // The box shows just the last part of "deep/er/three"; the full path has to be asked for by
    // id.
    EXPECT_EQ (box.getText(), "three");

    box.clear (juce::dontSendNotification);
    EXPECT_EQ (box.getNumItems(), 0);
    // Clearing drops the stored paths along with the items, so an old id finds nothing.
    EXPECT_EQ (box.getItemPath (4), "");
}

TEST (Meters, ShowTheirValueAsText)
{
    CPUMeter cpu;
    EXPECT_EQ (cpu.getTextFromValue (0.0), "0.0%");
    EXPECT_EQ (cpu.getTextFromValue (100.0), "100.0%");
    EXPECT_EQ (cpu.getTextFromValue (12.34), "12.3%");

    Meter meter;
    // This meter gives no text for its value, unlike the one above.
    EXPECT_EQ (meter.getTextFromValue (0.75), "");
}

struct ChangeCounter : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider* s) override
    {
        ++changes;
        last = s->getValue();
    }
    int changes = 0;
    double last = 0;
};

TEST (Wheel, SpringsBackToANonZeroRestValueOnly)
{
    // What the wheel rests at, where it stands after release and how many changes its listener
    // hears of.
    struct Case
    {
        float rest;
        double afterRelease;
        int notifications;
    };

    // Both start at 3000. A rest value of 8192 pulls the wheel there with one notification; a rest
    // value of 0 means no spring, so it stays at 3000 and stays silent.
    for (const auto& c : { Case{ 8192.0f, 8192.0, 1 }, Case{ 0.0f, 3000.0, 0 } })
    {
        Wheel wheel;
        wheel.setRange (0.0, 16383.0, 0.001);
        wheel.restValue = c.rest;
        // Set silently and before the counter listens, so that only the release can be counted.
        wheel.setValue (3000.0, juce::dontSendNotification);

        ChangeCounter counter;
        wheel.addListener (&counter);
        // Called directly in place of a mouse release.
        wheel.stoppedDragging();

        if (c.notifications > 0)
            EXPECT_TRUE (runUntil ([&] { return counter.changes > 0; }));
        else
        {
            // A notification would have been posted by now; one posted after it runs after it.
            bool after = false;
            juce::MessageManager::callAsync ([&] { after = true; });
            EXPECT_TRUE (runUntil ([&] { return after; }));
        }

        EXPECT_EQ (wheel.getValue(), c.afterRelease) << c.rest;
        EXPECT_EQ (counter.changes, c.notifications) << c.rest;
        // The counter is declared after the wheel and so goes first; it has to be taken off before
        // the wheel is left with a dangling listener.
        wheel.removeListener (&counter);
    }
}

/** The colour of one pixel of a combo box drawn with the example box's look. */
juce::Colour boxPixel (bool enabled, juce::Colour arrow, int x, int y)
{
    LookAndFeel_CB look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (180, 180, 180));
    box.setColour (juce::ComboBox::arrowColourId, arrow);
    box.setBounds (0, 0, 160, 20);
    box.setEnabled (enabled);

    juce::Image image (juce::Image::ARGB, 160, 20, true);
    {
        // The inner block ends the painting before the image is read.
        juce::Graphics g (image);
        look.drawComboBox (g, 160, 20, false, 140, 0, 20, 20, box);
    }
    // The box is destroyed before the look, but a look must have no users left when it goes, so it
    // is detached here.
    box.setLookAndFeel (nullptr);
    return image.getPixelAt (x, y);
}

TEST (LookAndFeel_CB, DisabledArrowsShowAtThirtyPercentAndTheCapsuleIsGrey)
{
    // The upper arrow's centre lies at about (150, 7).
    const auto under = boxPixel (true, juce::Colours::transparentBlack, 150, 7);
    const auto enabled = boxPixel (true, juce::Colours::red, 150, 7);
    const auto disabled = boxPixel (false, juce::Colours::red, 150, 7);

    EXPECT_EQ (enabled, juce::Colours::red);
    // Three tenths of the way from the background to red; the tolerance of 3 allows for rounding
    // in the blend.
    const auto expected = under.interpolatedWith (juce::Colours::red, 0.3f);
    EXPECT_NEAR (disabled.getRed(), expected.getRed(), 3);
    EXPECT_NEAR (disabled.getGreen(), expected.getGreen(), 3);

    // Unhighlighted, the capsule loses its colour's saturation even for a coloured box.
    juce::Image image (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (image);
        LookAndFeel_CB().drawBackground (g, 50, 50, 100, 20, juce::Colours::blue, false, false);
    }
    const auto middle = image.getPixelAt (50, 10);
    // Pure blue went in with red 0 and blue 255, so equal channels show that the colour was taken
    // out.
    EXPECT_EQ (middle.getRed(), middle.getBlue());
    EXPECT_EQ (middle.getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded on the left";
    EXPECT_GT (image.getPixelAt (99, 0).getAlpha(), 0) << "square on the right";
}

// Makes a mouse event that has the component as both its receiver and its origin. It carries the
// point where the button went down as well as the current one, which a drag is measured from.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> position, juce::Point<float> down)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down, now, 1, true);
}

TEST (Resizer, DragIsMeasuredInComponentUnits)
{
    juce::Component window;
    window.setBounds (0, 0, 400, 250);
    Resizer resizer (&window);
    window.addAndMakeVisible (resizer);
    resizer.setBounds (384, 234, 16, 16);
    resizer.constrainer.setSizeLimits (400, 250, 640, 310);
    // Each unit the mouse moves counts twice: from (8, 8) to (58, 23) is 50 by 15, so the window
    // grows by 100 by 30, from 400 x 250 to 500 x 280.
    resizer.scale = 2.0f;

    const juce::Point<float> down (8, 8);
    resizer.mouseDown (eventAt (resizer, down, down));
    resizer.mouseDrag (eventAt (resizer, { 58, 23 }, down));
    EXPECT_EQ (window.getWidth(), 500);
    EXPECT_EQ (window.getHeight(), 280);

    // A move of 500 by 500 from the same starting point asks for far more than the constrainer
    // allows, so the window stops at its largest size.
    resizer.mouseDrag (eventAt (resizer, { 508, 508 }, down));
    resizer.mouseUp (eventAt (resizer, { 508, 508 }, down));
    EXPECT_EQ (window.getWidth(), 640) << "held by the limits";
    EXPECT_EQ (window.getHeight(), 310);

    // The wrapped event has both of its points multiplied: (3, 4) and (1, 2) by 2.5 give (7.5, 10)
    // and (2.5, 5).
    const Resizer::MouseEvent scaled (eventAt (resizer, { 3, 4 }, { 1, 2 }), 2.5f);
    EXPECT_EQ (scaled.event.position, juce::Point<float> (7.5f, 10.0f));
    EXPECT_EQ (scaled.event.mouseDownPosition, juce::Point<float> (2.5f, 5.0f));
}
} // namespace
