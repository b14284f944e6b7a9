#pragma once

namespace Framework
{
/** Makes the classic look (the framework's version 3) the default of this copy of the framework:
    every window, widget, menu and message box that has no look of its own is drawn in it, where the
    framework would otherwise draw its dark version 4 (black text on a dark grey menu, among
    others). Only this copy: a host's own framework keeps its look.

    The look is one for the process, made on the first call and kept until the library goes, so it
    outlives every component of every plug-in instance; each call makes it the default again,
    since the framework forgets it when it shuts down with the last instance and starts afresh
    with the next. Message thread, or with the message manager locked. */
void useClassicLook();
} // namespace Framework
