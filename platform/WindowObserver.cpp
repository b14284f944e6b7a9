/*
 * Turns window system events on the top-level window into full-screen calls on the target. attach
 * finds that window and registers the connection's descriptor with JUCE's event loop, whose
 * callback runs dispatchPending and, through it, check. check compares the window's present state
 * with inFullScreen, so the target hears of changes only.
 */
#include "platform/WindowObserver.h"

#include "platform/x11/X11Connection.h"

struct WindowObserver::Connection
{
    X11Connection x11;
    bool registered = false;
};

WindowObserver::WindowObserver() = default;

WindowObserver::~WindowObserver()
{
    // The safe pointer is null if the editor was deleted first.
    if (targetEditor != nullptr)
        targetEditor->removeComponentListener (this);

    // The callback captures this and the descriptor belongs to the connection, so it is
    // unregistered before either goes away.
    if (connection != nullptr && connection->registered)
        juce::LinuxEventLoop::unregisterFdCallback (connection->x11.fileDescriptor());

    target = nullptr;
}

bool WindowObserver::attach (juce::Component& editor, Target& t)
{
    targetEditor = &editor;
    target = &t;

    auto* peer = editor.getTopLevelComponent()->getPeer();
    if (peer == nullptr)
        return false;

    // Held locally until the top-level window is known, so a failure up to there leaves connection
    // as it was.
    auto c = std::make_unique<Connection>();
    if (!c->x11.isOpen())
        return false;

    nativeView = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    topLevelWindow = c->x11.topLevelOf (nativeView);
    if (topLevelWindow == 0)
        return false;

    c->x11.watchProperties (topLevelWindow);
    connection = std::move (c);

    savedFrame = editor.getBounds();
    editor.addComponentListener (this);

    juce::LinuxEventLoop::registerFdCallback (connection->x11.fileDescriptor(), [this] (int) { dispatchPending(); });
    connection->registered = true;

    // A window may already be in full screen when we start watching it.
    check();
    return true;
}

void WindowObserver::dispatchPending()
{
    if (connection != nullptr && connection->x11.drainEvents (topLevelWindow))
        check();
}

void WindowObserver::componentMovedOrResized (juce::Component& c, bool, bool)
{
    // inFullScreen lags until check runs, so the window itself is asked too; otherwise its
    // full-screen size could replace the frame to return to.
    if (!inFullScreen && connection != nullptr && !connection->x11.isFullScreen (topLevelWindow))
        savedFrame = c.getBounds();
}

void WindowObserver::check()
{
    if (connection == nullptr || target == nullptr || targetEditor == nullptr)
        return;

    const bool full = connection->x11.isFullScreen (topLevelWindow);
    if (full == inFullScreen)
        return;

    // Set before the target is told, so that when it resizes the editor on entering full screen,
    // savedFrame stays untouched.
    inFullScreen = full;

    if (full)
    {
        const auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetEditor->getScreenBounds());
        if (display == nullptr)
        {
            // Taken back because nothing was reported, so the next check sees the change again.
            inFullScreen = false;
            return;
        }
        target->windowDidEnterFullScreen (display->totalArea);
    }
    else
    {
        target->windowDidExitFullScreen (savedFrame);
    }
}
