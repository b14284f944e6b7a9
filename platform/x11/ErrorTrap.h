#pragma once

#include <X11/Xlib.h>

/** Keeps X errors caused by our own requests on a connection of ours away from the host's error
    handler, which may end the process (Xlib's default does). The windows we ask about can vanish
    under us at any time: the host may destroy its window before ours, and a helper's window goes
    when it ends. Other connections' errors still reach the handler that was there. Xlib's handler
    is one for the whole process, so a trap is for the message thread only; traps may nest. */
class ErrorTrap
{
public:
    explicit ErrorTrap (Display* d)
        : display (d)
        , outerTrapped (trapped)
        , outerPrevious (previous)
    {
        trapped = display;
        if (const auto before = XSetErrorHandler (handle); before != handle)
            previous = before;
    }

    ~ErrorTrap()
    {
        // Errors come back asynchronously: take in all that our requests caused while ours is set.
        XSync (display, False);
        if (outerTrapped == nullptr)
            XSetErrorHandler (previous);
        trapped = outerTrapped;
        previous = outerPrevious;
    }

    ErrorTrap (const ErrorTrap&) = delete;
    ErrorTrap& operator= (const ErrorTrap&) = delete;

private:
    static int handle (Display* d, XErrorEvent* event)
    {
        if (d == trapped)
            return 0;
        return previous != nullptr ? previous (d, event) : 0;
    }

    Display* display;
    Display* outerTrapped;
    XErrorHandler outerPrevious;
    static inline Display* trapped = nullptr;
    static inline XErrorHandler previous = nullptr;
};
