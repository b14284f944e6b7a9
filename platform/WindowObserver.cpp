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
    if (targetEditor != nullptr)
        targetEditor->removeComponentListener (this);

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

    auto c = std::make_unique<Connection>();
    if (!c->x11.isOpen())
        return false;

    nativeView = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    topLevelWindow = c->x11.topLevelOf (nativeView);
    if (topLevelWindow == 0)
        return false;

    // A window the window manager has not yet taken on may still be moved into its frame; until it
    // carries the manager's mark, every window above the view is watched and the answer sought again.
    managed = c->x11.isManaged (topLevelWindow);
    if (managed)
        c->x11.watchProperties (topLevelWindow);
    else
        c->x11.watchAncestors (nativeView);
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
    if (connection == nullptr)
        return;

    // Each query reads what the server has sent so far into the library's own queue, where the
    // descriptor no longer shows it; so the queue is emptied again after every query.
    auto& x11 = connection->x11;
    while (!managed && x11.drainEvents (0))
    {
        const auto found = x11.topLevelOf (nativeView);
        if (found != 0 && x11.isManaged (found))
        {
            topLevelWindow = found;
            managed = true;
            x11.watchProperties (topLevelWindow);
            check();
        }
    }

    while (managed && x11.drainEvents (topLevelWindow))
        check();
}

void WindowObserver::componentMovedOrResized (juce::Component& c, bool, bool)
{
    if (!inFullScreen && connection != nullptr && !connection->x11.isFullScreen (topLevelWindow))
        savedFrame = c.getBounds();

    // The query may have taken in the notice that the window entered full screen meanwhile.
    dispatchPending();
}

void WindowObserver::check()
{
    if (connection == nullptr || !managed || target == nullptr || targetEditor == nullptr)
        return;

    const bool full = connection->x11.isFullScreen (topLevelWindow);
    if (full == inFullScreen)
        return;

    inFullScreen = full;

    if (full)
    {
        const auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetEditor->getScreenBounds());
        if (display == nullptr)
        {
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
