#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

/** What the window's desktop tests do as a user and a host would: move the display's real pointer,
    ask the window manager for full screen, and frame a window as a host application does. */
namespace Desktop
{
/** Runs the message loop until the condition holds, for at most 20 s; returns the condition. */
template <typename Condition>
bool runUntil (Condition condition)
{
    for (int i = 0; i < 4000 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

/** Runs a program to its end while the message loop keeps running. */
inline void run (const juce::StringArray& command)
{
    juce::ChildProcess p;
    ASSERT_TRUE (p.start (command));
    ASSERT_TRUE (runUntil ([&] { return !p.isRunning(); }));
}

inline void xdotool (const juce::StringArray& args)
{
    juce::StringArray command ("xdotool");
    command.addArray (args);
    run (command);
}

/** The pointer moved to a point on the screen, or, given a native window, to a point counted from
    that window's corner as the X server sees it, whatever the framework has yet learnt of where the
    window manager put it. */
inline juce::StringArray at (juce::Point<int> p, juce::ComponentPeer* window = nullptr)
{
    juce::StringArray move ("mousemove");
    if (window != nullptr)
        move.addArray ({ "--window", juce::String ((juce::pointer_sized_uint) window->getNativeHandle()) });
    move.addArray ({ "--sync", juce::String (p.x), juce::String (p.y) });
    return move;
}

inline void click (juce::Point<int> p, juce::ComponentPeer* window = nullptr)
{
    auto args = at (p, window);
    args.addArray ({ "click", "1" });
    xdotool (args);
}

inline void drag (juce::Point<int> from, juce::Point<int> to, juce::ComponentPeer* window = nullptr)
{
    auto args = at (from, window);
    args.add ("mousedown");
    args.add ("1");
    args.addArray (at (from + (to - from) / 2, window));
    args.addArray (at (to, window));
    args.add ("mouseup");
    args.add ("1");
    xdotool (args);
}

/** Asks the window manager, as a user's key press would, to put a window in or out of full screen. */
inline void requestFullScreen (unsigned long window, bool on)
{
    auto* d = XOpenDisplay (nullptr);
    ASSERT_NE (d, nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom (d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = (long) XInternAtom (d, "_NET_WM_STATE_FULLSCREEN", False);
    e.xclient.data.l[3] = 1;
    XSendEvent (d, DefaultRootWindow (d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XCloseDisplay (d);
}

inline unsigned long handleOf (juce::Component& window)
{
    return (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
}

/** A host application's window around a plug-in's view, which it owns. */
struct HostFrame : juce::DocumentWindow
{
    explicit HostFrame (juce::Component* view, juce::Point<int> topLeft = { 20, 20 })
        : juce::DocumentWindow ("Host", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (view, true);
        setTopLeftPosition (topLeft);
        setVisible (true);
    }
};
} // namespace Desktop
