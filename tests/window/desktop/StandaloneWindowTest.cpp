#include "tests/framework-extensions/Wait.h"
#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Desktop;

/** A program's whole output, the message loop running meanwhile. */
juce::String outputOf (const juce::StringArray& command)
{
    juce::ChildProcess p;
    if (!p.start (command))
        return {};
    juce::String output;
    runUntil (
        [&]
        {
            output += p.readAllProcessOutput();
            return !p.isRunning();
        });
    return output + p.readAllProcessOutput();
}

/** How many pixels of a column of the screen, from the top, have the studio's status-bar grey: the
    light grey gradient of the classic look's button face, well above the window's darker grey. */
int statusBarRows (int x)
{
    const auto column =
        outputOf ({ "import", "-window", "root", "-crop", "1x200+" + juce::String (x) + "+0", "-depth", "8", "txt:-" });
    int rows = 0;
    for (const auto& line : juce::StringArray::fromLines (column))
    {
        // "0,y: (r,g,b)  #RRGGBB  ..."
        const auto rgb = juce::StringArray::fromTokens (
            line.fromFirstOccurrenceOf ("(", false, false).upToFirstOccurrenceOf (")", false, false), ",", "");
        if (rgb.size() < 3)
            continue;
        const int r = rgb[0].getIntValue(), g = rgb[1].getIntValue(), b = rgb[2].getIntValue();
        rows += std::abs (r - g) < 4 && std::abs (g - b) < 4 && r >= 170 && r <= 240 ? 1 : 0;
    }
    return rows;
}

/** The effect build's own standalone program, in a home of its own, as a user starts it, and its
    window once the window manager has taken it on; ended and its home gone with this object. */
struct Standalone
{
    Standalone()
    {
        home.createDirectory();
        started = program.start ({ "env", "HOME=" + home.getFullPathName(),
                                   "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                   juce::File (VEMO_PLUGINS_DIR).getChildFile ("Tuvane").getFullPathName() });
        started = started
                  && waitUntil (
                      [&]
                      {
                          const auto found = outputOf ({ "xdotool", "search", "--onlyvisible", "--name", "^Tuvane$" });
                          window = (unsigned long) found.upToFirstOccurrenceOf ("\n", false, false).getLargeIntValue();
                          return window != 0;
                      });
    }

    ~Standalone()
    {
        program.kill();
        home.deleteRecursively();
    }

    const juce::File home = juce::File::createTempFile ("standalone-home");
    juce::ChildProcess program;
    unsigned long window = 0;
    bool started = false;
};

TEST (StandaloneWindowTest, FullScreenFillsTheScreenWithTheStudioOfACompactWindow)
{
    // Its window compact: nothing of the studio shows.
    const Standalone standalone;
    ASSERT_TRUE (standalone.started);
    const auto window = standalone.window;
    EXPECT_EQ (statusBarRows (1200), 0);

    // Put in full screen, it fills the screen with the panel on the left and the studio on the
    // right, its status bar along the top.
    requestFullScreen (window, true);
    EXPECT_TRUE (waitUntil ([] { return statusBarRows (1200) >= 10; }))
        << "the studio's status bar is not on the screen";
}

/** Where a top-level window is on the screen, frame included, as the X server has it now. */
juce::Rectangle<int> placeOf (unsigned long window)
{
    const auto info = outputOf ({ "xwininfo", "-id", juce::String (window) });
    const auto value = [&] (const char* key)
    { return info.fromFirstOccurrenceOf (key, false, false).upToFirstOccurrenceOf ("\n", false, false).getIntValue(); };
    return { value ("Absolute upper-left X:"), value ("Absolute upper-left Y:"), value ("Width:"), value ("Height:") };
}

/** What the screen shows of an area, pixel for pixel. */
juce::Image screenAt (juce::Rectangle<int> area)
{
    const auto file = juce::File::createTempFile (".png");
    run ({ "import", "-window", "root", "-crop",
           juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX())
               + "+" + juce::String (area.getY()),
           file.getFullPathName() });
    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

TEST (StandaloneWindowTest, EveryExitFromFullScreenPutsTheWindowBackBelowTheBar)
{
    const Standalone standalone;
    ASSERT_TRUE (standalone.started);
    const auto window = standalone.window;
    ASSERT_TRUE (waitUntil ([&] { return placeOf (window).getHeight() > 250; }));

    // The compact window dragged by its corner to the height that a window closing its studio
    // takes (307, the effect build's), below the bar that says the input is muted: that is how
    // every exit from full screen must leave it, the window's panel and controls where they were.
    // Once it has settled: until its first tick the window has no corner to drag.
    const auto settled = [&] (juce::Image& last)
    {
        auto now = screenAt (placeOf (window));
        const bool same = last.isValid() && differingPixels (now, last) == 0;
        last = now;
        return same;
    };
    juce::Image expected;
    ASSERT_TRUE (waitUntil ([&] { return settled (expected); }));
    const auto compact = placeOf (window);
    const auto corner = compact.getBottomRight() - juce::Point<int> (8, 8);
    // Each step its own event, as a hand makes them.
    const auto x = juce::String (corner.x);
    for (const auto& step : { "mousemove --sync " + x + " " + juce::String (corner.y), juce::String ("mousedown 1"),
                              "mousemove --sync " + x + " " + juce::String (corner.y + 30),
                              "mousemove --sync " + x + " " + juce::String (corner.y + 57), juce::String ("mouseup 1"),
                              juce::String ("mousemove --sync 0 0") })
        xdotool (juce::StringArray::fromTokens (step, false));
    ASSERT_TRUE (waitUntil ([&] { return placeOf (window).getHeight() == compact.getHeight() + 57; }))
        << "the window is " << placeOf (window).toString();
    expected = {};
    ASSERT_TRUE (waitUntil ([&] { return settled (expected); }));

    for (int exit = 0; exit < 12; ++exit)
    {
        requestFullScreen (window, true);
        ASSERT_TRUE (waitUntil ([] { return statusBarRows (1200) >= 10; })) << "full screen " << exit;
        requestFullScreen (window, false);
        int differing = 0;
        ASSERT_TRUE (waitUntil (
            [&]
            {
                differing = differingPixels (screenAt (placeOf (window)), expected);
                return differing < 20;
            }))
            << "after exit " << exit << " the window " << placeOf (window).toString() << " shows " << differing
            << " pixels other than before";
    }
}
} // namespace
