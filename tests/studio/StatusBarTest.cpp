/*
 * Checks that the status bar drops a timed note after its count of ticks, spares a text marked
 * with keep(), and draws its fill from the caller's progress variable, read anew at each painting.
 */
#include "studio/pane/StatusBar.h"

#include <gtest/gtest.h>

namespace
{
TEST (StatusBarTest, ANoteClearsItselfAndAKeptMessageStays)
{
    double progress = 0.0;
    StatusBar bar (progress);
    bar.showMessage ("Saved Fuzz.", 5000);
    // The count fits 5000 / 30, rounded down. The note outlasts 166 ticks and goes on the 167th;
    // 60 would likewise give 2, gone on the third.
    EXPECT_EQ (bar.getCountdown(), 166);
    for (int i = 0; i < 166; ++i)
        bar.tick();
    EXPECT_EQ (bar.getText(), "Saved Fuzz.");
    bar.tick();
    EXPECT_EQ (bar.getText(), "");
    EXPECT_EQ (bar.getCountdown(), -1);

    // A build's text set during a note's countdown goes with it, unless it is kept.
    bar.showMessage ("NB: No plugin loaded.", 60);
    bar.setText ("Compiling plugin...");
    for (int i = 0; i < 3; ++i)
        bar.tick();
    EXPECT_EQ (bar.getText(), "");
    bar.showMessage ("NB: No plugin loaded.", 60);
    bar.setText ("Compiling plugin... failed.");
    bar.keep();
    for (int i = 0; i < 3; ++i)
        bar.tick();
    EXPECT_EQ (bar.getText(), "Compiling plugin... failed.");
}

TEST (StatusBarTest, TheFillFollowsTheProgressOnlyWhileThereIsText)
{
    double progress = 0.5;
    StatusBar bar (progress);
    bar.setSize (200, 20);
    bar.setColour (StatusBar::fillColourId, juce::Colours::blue);
    const auto blueAt = [&] (int x)
    { return bar.createComponentSnapshot (bar.getLocalBounds()).getPixelAt (x, 10) == juce::Colours::blue; };

    EXPECT_FALSE (blueAt (50)); // no text: no fill
    bar.setText ("Linking plugin...");
    EXPECT_TRUE (blueAt (5));
    EXPECT_FALSE (blueAt (150));
    // Values outside 0 to 1 are tolerated: 2.0 still fills at x = 190, -1.0 leaves even x = 5
    // unfilled.
    progress = 2.0;
    EXPECT_TRUE (blueAt (190));
    progress = -1.0;
    EXPECT_FALSE (blueAt (5));
}
} // namespace
