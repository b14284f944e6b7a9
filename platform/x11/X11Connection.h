#pragma once

#include <memory>

/** A connection of our own to the X server, apart from the framework's, for watching windows that
    the framework doesn't own. Window ids are plain numbers here so that no X header leaks out. */
class X11Connection
{
public:
    /** Opens the display named by $DISPLAY; isOpen() tells whether that worked. */
    X11Connection();
    ~X11Connection();

    bool isOpen() const noexcept { return display != nullptr; }

    /** The file descriptor to wait on for events. */
    int fileDescriptor() const;

    /** The window the window manager manages that holds `window` (the first ancestor marked by the
        window manager, or the topmost one below the root); 0 when `window` doesn't exist. */
    unsigned long topLevelOf (unsigned long window);

    /** Asks for property changes of `window`. */
    void watchProperties (unsigned long window);

    /** Whether the window manager marks `window` as full screen. */
    bool isFullScreen (unsigned long window);

    /** Reads and discards every queued event; true when one was a property change of `window`. */
    bool drainEvents (unsigned long window);

private:
    void* display = nullptr;
    unsigned long stateAtom = 0, fullScreenAtom = 0, wmStateAtom = 0;
};
