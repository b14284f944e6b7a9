#pragma once

#include "tests/help/HelpWindow.h"
#include "tests/window/desktop/Desktop.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the help tests on a real desktop share: pictures of the screen to look at, and counting
    the pixels of a colour in them. */
namespace HelpDesktop
{
/** With VEMO_HELP_SHOTS naming a folder, the screen as it is now is saved there as name.png. */
inline void shoot (const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("VEMO_HELP_SHOTS", {});
    if (folder.isEmpty())
        return;
    // The picture must show what the test has just done, not the last thing painted.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* peer = juce::Desktop::getInstance().getComponent (i)->getPeer())
            peer->performAnyPendingRepaintsNow();
    Desktop::run ({ "import", "-window", "root", juce::File (folder).getChildFile (name + ".png").getFullPathName() });
}

/** The pointer moved to p in the window, even when it is there already: a move that waits for the
    pointer to arrive would wait for ever when it has nowhere to go. */
inline juce::StringArray to (juce::Point<int> p, juce::ComponentPeer* window)
{
    auto args = Desktop::at (p + juce::Point<int> (3, 3), window);
    args.removeString ("--sync");
    args.addArray (Desktop::at (p, window));
    return args;
}

inline void click (juce::Point<int> p, juce::ComponentPeer* window)
{
    auto args = to (p, window);
    args.addArray ({ "click", "1" });
    Desktop::xdotool (args);
}

inline void drag (juce::Point<int> from, juce::Point<int> to, juce::ComponentPeer* window)
{
    auto args = HelpDesktop::to (from, window);
    args.addArray ({ "mousedown", "1" });
    args.addArray (Desktop::at (from + (to - from) / 2, window));
    args.addArray (Desktop::at (to, window));
    args.addArray ({ "mouseup", "1" });
    Desktop::xdotool (args);
}

/** Whether the window and every window above it are mapped, as the X server has it. */
inline bool isViewable (unsigned long window)
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return false;
    XWindowAttributes a{};
    const bool viewable = XGetWindowAttributes (d, (Window) window, &a) != 0 && a.map_state == IsViewable;
    XCloseDisplay (d);
    return viewable;
}

/** What the X server shows of a window, counted from the corner of another (the host's frame). */
struct Shown
{
    juce::Rectangle<int> area, screen;
    bool viewable = false, filled = false;
};

inline Shown shownIn (unsigned long window, unsigned long frame)
{
    Shown shown;
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return shown;
    XWindowAttributes a{};
    Window child = 0;
    int x = 0, y = 0, sx = 0, sy = 0;
    if (XGetWindowAttributes (d, (Window) window, &a) != 0
        && XTranslateCoordinates (d, (Window) window, (Window) frame, 0, 0, &x, &y, &child) != 0
        && XTranslateCoordinates (d, (Window) window, a.root, 0, 0, &sx, &sy, &child) != 0)
    {
        shown.area = { x, y, a.width, a.height };
        shown.screen = { sx, sy, a.width, a.height };
        shown.viewable = a.map_state == IsViewable;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, (Window) window, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes inner{};
                shown.filled =
                    shown.filled
                    || (XGetWindowAttributes (d, children[i], &inner) != 0 && inner.map_state == IsViewable
                        && inner.x == 0 && inner.y == 0 && inner.width == a.width && inner.height == a.height);
            }
            XFree (children);
        }
    }
    XCloseDisplay (d);
    return shown;
}

/** The start page on the screen, over the controls of the window in the given frame: the current
    tab (0 "BUILD" to 3 "SUPPORT") in its accent colour. Only once it is painted does the window
    take clicks. */
inline bool startPageShows (unsigned long frame, int currentTab = 0)
{
    const int tabLeft[] = { 20, 95, 195, 270 };
    const auto screen = shownIn (frame, frame).screen;
    const auto page = HelpTesting::grabScreen ({ screen.getX() + 10, screen.getY() + 7, 380, 237 });
    return page.isValid() && page.getPixelAt (tabLeft[currentTab] + 8, 89 + 10) == juce::Colour (0xff025e80);
}

} // namespace HelpDesktop
