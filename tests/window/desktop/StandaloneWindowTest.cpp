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

/** The effect build's own standalone program, in a home of its own, as a user starts it. */
TEST (StandaloneWindowTest, FullScreenFillsTheScreenWithTheStudioOfACompactWindow)
{
    const auto home = juce::File::createTempFile ("standalone-home");
    home.createDirectory();
    juce::ChildProcess program;
    ASSERT_TRUE (program.start ({ "env", "HOME=" + home.getFullPathName(),
                                  "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                  juce::File (VEMO_PLUGINS_DIR).getChildFile ("Tuvane").getFullPathName() }));

    // Its window, once the window manager has taken it on, compact: nothing of the studio shows.
    unsigned long window = 0;
    ASSERT_TRUE (runUntil (
        [&]
        {
            const auto found = outputOf ({ "xdotool", "search", "--onlyvisible", "--name", "^Tuvane$" });
            window = (unsigned long) found.upToFirstOccurrenceOf ("\n", false, false).getLargeIntValue();
            return window != 0;
        }));
    EXPECT_EQ (statusBarRows (1200), 0);

    // Put in full screen, it fills the screen with the panel on the left and the studio on the
    // right, its status bar along the top.
    requestFullScreen (window, true);
    EXPECT_TRUE (waitUntil ([] { return statusBarRows (1200) >= 10; }))
        << "the studio's status bar is not on the screen";

    program.kill();
    home.deleteRecursively();
}
} // namespace
