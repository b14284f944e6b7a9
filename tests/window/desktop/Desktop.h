#pragma once

#include "platform/x11/X11Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

/** What the window's desktop tests do as a user and a host would: move the display's real pointer,
    ask the window manager for full screen, and frame a window as a host application does. */
namespace Desktop
{
/** Sends each of this process's windows a message that it ignores. The framework reads its X
    connection only when the connection's socket has news; events that one of its own requests
    read along with a reply wait in the client library's queue until something else arrives. A
    pointer event can so lie unseen for as long as nothing else happens, which under load is
    often; this is the something else. */
inline void wakeWindows()
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    const auto wake = XInternAtom (d, "VEMO_TEST_WAKE", False);
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* peer = juce::Desktop::getInstance().getComponent (i)->getPeer())
        {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
            e.xclient.message_type = wake;
            e.xclient.format = 32;
            XSendEvent (d, e.xclient.window, False, NoEventMask, &e);
        }
    XCloseDisplay (d);
}

/** Runs the message loop until the condition holds, for at most 20 s; returns the condition. */
template <typename Condition>
bool runUntil (Condition condition)
{
    for (int i = 0; i < 4000 && !condition(); ++i)
    {
        if (i % 10 == 9)
            wakeWindows();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return condition();
}

/** Runs a program to its end while the message loop keeps running. */
inline void run (const juce::StringArray& command)
{
    juce::ChildProcess p;
    ASSERT_TRUE (p.start (command));
    ASSERT_TRUE (runUntil ([&] { return !p.isRunning(); }));
}

/** Whether the X server shows a component's native window, and the framework has learnt where the
    window manager put it: until then a point on the screen that the framework reports may not be
    where that window is, and the pointer sent there meets something else. */
inline bool isPlaced (juce::Component& c)
{
    auto* peer = c.getPeer();
    if (peer == nullptr || !c.isShowing())
        return false;
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return false;
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = 0;
    const bool viewable = XGetWindowAttributes (d, window, &a) != 0 && a.map_state == IsViewable
                          && XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child) != 0;
    XCloseDisplay (d);
    // A window that the window manager frames moves once more when it is taken on: until then,
    // wherever it shows is not yet where it stays. A menu's window is placed by the framework alone.
    const bool settled = a.override_redirect || X11Connection().isManaged ((unsigned long) window);
    return viewable && settled && peer->getComponent().getScreenPosition() == juce::Point<int> (x, y);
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

/** The pointer moved to the centre of a component (or a point of it), counted from its native
    window's corner, once that window is placed. */
inline juce::StringArray at (juce::Component& target, std::optional<juce::Point<int>> point = {})
{
    EXPECT_TRUE (runUntil (
        [&] { return target.getTopLevelComponent() != nullptr && isPlaced (*target.getTopLevelComponent()); }))
        << "the window holding " << target.getName() << " never showed where the framework put it";
    auto& top = *target.getTopLevelComponent();
    const auto local = point.value_or (target.getLocalBounds().getCentre());
    return at (top.getLocalPoint (&target, local), top.getPeer());
}

inline void click (juce::Point<int> p, juce::ComponentPeer* window = nullptr)
{
    auto args = at (p, window);
    args.addArray ({ "click", "1" });
    xdotool (args);
}

/** A drag between points of the screen or of a native window (see at()), for windows that are not
    this process's framework's to watch. */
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

/** Records the mouse events that reach a component or any inside it, so that a test moves on only
    once the framework has taken in what the pointer did. */
struct SeenEvents : juce::MouseListener
{
    explicit SeenEvents (juce::Component& c)
        : target (&c)
    {
        c.addMouseListener (this, true);
    }
    ~SeenEvents() override
    {
        if (target != nullptr)
            target->removeMouseListener (this);
    }

    void mouseMove (const juce::MouseEvent& e) override
    {
        if (target != nullptr)
            last = e.getEventRelativeTo (target).getPosition();
    }
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseDrag (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        mouseMove (e);
        ++downs;
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        mouseMove (e);
        ++ups;
    }

    /** A menu's window goes as soon as a release chooses from it. */
    juce::Component::SafePointer<juce::Component> target;
    juce::Point<int> last{ -100000, -100000 };
    int downs = 0, ups = 0;
};

/** The pointer moved over a point of a component, and the framework has seen it there. */
inline void moveTo (juce::Component& target, juce::Point<int> local, SeenEvents& seen)
{
    // By way of a neighbouring point, so that there is a move to see even when the pointer is
    // there already.
    auto args = at (target, local + juce::Point<int> (1, 0));
    auto& top = *target.getTopLevelComponent();
    args.addArray (at (top.getLocalPoint (&target, local), top.getPeer()));
    xdotool (args);
    EXPECT_TRUE (runUntil ([&] { return seen.last == local; }))
        << target.getName() << " never saw the pointer at " << local.toString() << ", last at " << seen.last.toString();
}

/** The left button pressed and let go where the pointer is, each seen by the framework before the
    next: a release that the framework reads together with its press can pass for no click. */
inline void press (SeenEvents& seen)
{
    const int before = seen.downs;
    xdotool ({ "mousedown", "1" });
    EXPECT_TRUE (runUntil ([&] { return seen.downs > before; })) << "the press was never seen";
}

inline void release (SeenEvents& seen)
{
    const int before = seen.ups;
    xdotool ({ "mouseup", "1" });
    EXPECT_TRUE (runUntil ([&] { return seen.ups > before || seen.target == nullptr; }))
        << "the release was never seen";
}

inline void click (juce::Component& target, std::optional<juce::Point<int>> point = {})
{
    SeenEvents seen (target);
    moveTo (target, point.value_or (target.getLocalBounds().getCentre()), seen);
    press (seen);
    release (seen);
}

/** A drag between two points of a component, through the middle, each step seen before the next. */
inline void drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to)
{
    SeenEvents seen (target);
    moveTo (target, from, seen);
    press (seen);
    for (auto p : { from + (to - from) / 2, to })
        moveTo (target, p, seen);
    release (seen);
}

/** Asks the window manager, as a user's key press would, to put a window in or out of full screen. */
inline void requestFullScreen (unsigned long window, bool on)
{
    // Before the window manager has taken the window on, it ignores requests about it.
    X11Connection x11;
    ASSERT_TRUE (runUntil ([&] { return x11.isManaged (window); }));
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

/** Whether some window inside `window` is mapped at this size: a plug-in's own view, embedded in a
    host's frame, is resized by the plug-in after the frame. */
inline bool holdsWindowOfSize (unsigned long window, int width, int height)
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return false;
    bool found = false;
    juce::Array<Window> pending{ (Window) window };
    while (!found && !pending.isEmpty())
    {
        const auto current = pending.removeAndReturn (pending.size() - 1);
        XWindowAttributes a{};
        if (current != (Window) window && XGetWindowAttributes (d, current, &a) != 0)
            found = a.width == width && a.height == height && a.map_state == IsViewable;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, current, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            for (unsigned int i = 0; i < count; ++i)
                pending.add (children[i]);
            XFree (children);
        }
    }
    XCloseDisplay (d);
    return found;
}

inline unsigned long handleOf (juce::Component& window)
{
    return (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
}

/** Closes the message boxes on the desktop, such as the one the synth build shows at start when
    its default mini plugin is missing. */
inline void closeMessageBoxes()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            box->exitModalState (0);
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
/** What the X server shows of a component (or of an area of it) now, pixel for pixel: a part of the
    window that no one asked to repaint still shows what was painted there before, which a snapshot
    of the component, painted afresh, never does. An empty image when the window is not on screen. */
inline juce::Image onScreen (juce::Component& c, std::optional<juce::Rectangle<int>> part = {})
{
    auto* top = c.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    auto* d = XOpenDisplay (nullptr);
    if (peer == nullptr || d == nullptr)
    {
        if (d != nullptr)
            XCloseDisplay (d);
        return {};
    }
    const auto area =
        top->getLocalArea (&c, part.value_or (c.getLocalBounds())).getIntersection (top->getLocalBounds());
    juce::Image shown;
    if (auto* x = area.isEmpty() ? nullptr
                                 : XGetImage (d, (Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                              area.getX(), area.getY(), (unsigned) area.getWidth(),
                                              (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        shown = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int i = 0; i < area.getWidth(); ++i)
            {
                const auto p = XGetPixel (x, i, y);
                shown.setPixelAt (i, y,
                                  juce::Colour ((juce::uint8) ((p & x->red_mask) >> 16),
                                                (juce::uint8) ((p & x->green_mask) >> 8),
                                                (juce::uint8) (p & x->blue_mask)));
            }
        XDestroyImage (x);
    }
    XCloseDisplay (d);
    return shown;
}

/** How many pixels of two pictures of the same size differ in some channel by more than a little,
    which the edges of antialiased shapes painted with different clip regions may. */
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + b.getWidth() * b.getHeight();
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto apart = [] (juce::uint8 u, juce::uint8 v) { return std::abs ((int) u - (int) v) > 24; };
            n +=
                apart (p.getRed(), q.getRed()) || apart (p.getGreen(), q.getGreen()) || apart (p.getBlue(), q.getBlue())
                    ? 1
                    : 0;
        }
    return n;
}
} // namespace Desktop
