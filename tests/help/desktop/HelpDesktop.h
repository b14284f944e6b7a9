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

/** Closes the message boxes the synth build shows when it finds no mini plugin to start with. */
inline void closeMessageBoxes()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            box->exitModalState (0);
}
} // namespace HelpDesktop
