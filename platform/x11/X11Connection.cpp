/*
 * Asks the X server about windows over a separate connection and listens for their property
 * changes. The methods that query or watch windows create an ErrorTrap only after checking for a
 * display, because the trap's destructor syncs that display. The atoms are looked up once at
 * construction and shared by the queries. The watch methods choose which windows report changes,
 * and drainEvents later empties the queue those reports arrive in.
 */
#include "platform/x11/X11Connection.h"
#include "platform/x11/ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }

/** Whether `window` has the property at all; the window manager sets WM_STATE on what it manages. */
bool hasProperty (Display* d, Window window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading zero bytes is enough. For an absent property the call still succeeds but leaves the
    // type 0, so success alone proves nothing.
    const bool found =
        XGetWindowProperty (d, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && type != 0;
    // Xlib allocates a buffer even for an empty read, so it has to be freed although no data was
    // asked for.
    if (data != nullptr)
        XFree (data);
    return found;
}
} // namespace

X11Connection::X11Connection()
{
    // A request about a window that has gone fails; each request is made under an error trap of
    // our own, since the handler in place when it fails may be one that ends the process.
    auto* d = XOpenDisplay (nullptr);
    display = d;
    if (d == nullptr)
        return;

    // False makes the server create a name it doesn't know yet, so the atoms are valid even before
    // a window manager has used them.
    stateAtom = XInternAtom (d, "_NET_WM_STATE", False);
    fullScreenAtom = XInternAtom (d, "_NET_WM_STATE_FULLSCREEN", False);
    wmStateAtom = XInternAtom (d, "WM_STATE", False);
}

X11Connection::~X11Connection()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

int X11Connection::fileDescriptor() const { return display != nullptr ? ConnectionNumber (asDisplay (display)) : -1; }

unsigned long X11Connection::topLevelOf (unsigned long window)
{
    auto* d = asDisplay (display);
    if (d == nullptr || window == 0)
        return 0;

    ErrorTrap trap (d);
    Window current = window, topmost = 0;

    for (;;)
    {
        if (hasProperty (d, current, wmStateAtom))
            return current;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // If a window vanishes during the climb, this is the last one that answered, or 0 when the
        // first query already failed.
        if (XQueryTree (d, current, &root, &parent, &children, &count) == 0)
            return topmost;
        if (children != nullptr)
            XFree (children);

        topmost = current;
        if (parent == 0 || parent == root)
            return topmost;
        current = parent;
    }
}

void X11Connection::watchProperties (unsigned long window)
{
    if (auto* d = asDisplay (display))
    {
        ErrorTrap trap (d);
        XSelectInput (d, window, PropertyChangeMask);
    }
}

void X11Connection::watchAncestors (unsigned long window)
{
    auto* d = asDisplay (display);
    if (d == nullptr)
        return;

    ErrorTrap trap (d);
    for (Window current = window; current != 0;)
    {
        // The mask replaces what this connection had selected on the window; other clients'
        // selections stay as they are.
        XSelectInput (d, current, PropertyChangeMask);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, current, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            XFree (children);
        current = parent == root ? 0 : parent;
    }
    XFlush (d);
}

bool X11Connection::isManaged (unsigned long window)
{
    auto* d = asDisplay (display);
    if (d == nullptr || window == 0)
        return false;
    ErrorTrap trap (d);
    return hasProperty (d, window, wmStateAtom);
}

bool X11Connection::isFullScreen (unsigned long window)
{
    auto* d = asDisplay (display);
    if (d == nullptr)
        return false;

    ErrorTrap trap (d);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool full = false;

    if (XGetWindowProperty (d, window, stateAtom, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data)
            == Success
        && data != nullptr)
    {
        // For format 32 Xlib delivers an array of longs, 8 bytes each on 64-bit Linux, so the data
        // is read as Atom and not as 32-bit integers.
        const auto* atoms = reinterpret_cast<const Atom*> (data);
        for (unsigned long i = 0; i < count && format == 32; ++i)
            full = full || atoms[i] == fullScreenAtom;
    }

    if (data != nullptr)
        XFree (data);
    return full;
}

bool X11Connection::drainEvents (unsigned long window)
{
    auto* d = asDisplay (display);
    if (d == nullptr)
        return false;

    bool changed = false;
    // XPending doesn't wait, whereas XNextEvent would block on an empty queue. The loop goes on
    // after a match so that no queued event stays behind.
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        // With window 0, a change of any property on any watched window counts; otherwise only the
        // state atom of that one window does.
        changed = changed
                  || (event.type == PropertyNotify
                      && (window == 0 || (event.xproperty.window == window && event.xproperty.atom == stateAtom)));
    }
    return changed;
}
