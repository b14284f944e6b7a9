#include "tests/examples/RealDisplay.h"

#include <gtest/gtest.h>

bool waitUntil (const std::function<bool()>& condition, int limitMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void runTool (const juce::StringArray& command)
{
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (command)) << command[0] << " is needed for the tests that use a real window";
    if (!process.waitForProcessToFinish (10000))
    {
        process.kill();
        FAIL() << command.joinIntoString (" ") << " did not finish";
    }
    ASSERT_EQ (process.getExitCode(), 0u) << command.joinIntoString (" ");
}

void xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command{ "xdotool" };
    command.addArray (arguments);
    runTool (command);
}

bool click (juce::Component& c, float across)
{
    const auto b = c.getScreenBounds();
    const int x = b.getX() + (int) ((float) b.getWidth() * across), y = b.getCentreY();
    // Without --sync, which waits for a movement that never comes when the pointer is there already.
    xdotool ({ "mousemove", juce::String (x), juce::String (y) });
    if (!waitUntil ([&] { return c.isMouseOver(); }))
        return false;
    xdotool ({ "click", "1" });
    return true;
}

void snapshot (juce::Component& c, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("VEMO_SCREENSHOTS", {});
    if (folder.isEmpty())
        return;
    juce::PNGImageFormat png;
    juce::FileOutputStream out (juce::File (folder).getChildFile (name + ".png"));
    out.setPosition (0);
    out.truncate();
    png.writeImageToStream (c.createComponentSnapshot (c.getLocalBounds()), out);
}

namespace
{
/** The framework names its windows' protocols only when the X server already knows the word, and a
    fresh server with this window manager does not: the first window of the program, whichever test
    or warning opens it, would be refused. Teaching the server the word (and clearing the property
    again) before any test runs is all it takes. The window manager starts beside the program, and
    dialogs need it to get the keyboard, so it is waited for too. */
struct XServerWords : testing::Environment
{
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return;
        ASSERT_TRUE (waitUntil (
            []
            {
                juce::ChildProcess check;
                return check.start ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" })
                       && check.readAllProcessOutput().contains ("window id");
            }))
            << "no window manager";
        runTool ({ "xprop", "-root", "-f", "WM_PROTOCOLS", "32a", "-set", "WM_PROTOCOLS", "WM_DELETE_WINDOW" });
        runTool ({ "xprop", "-root", "-remove", "WM_PROTOCOLS" });
    }
};

[[maybe_unused]] auto* const xServerWords = testing::AddGlobalTestEnvironment (new XServerWords);
} // namespace
