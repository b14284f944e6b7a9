#pragma once

#include "vorla/MiniPluginLayout.h"

namespace Code
{
/** Carries the user's control settings across a rebuild: a snapshot of the loaded mini plugin's
    table when the build starts, written back into the new one's table after the reload. */
struct ControlCarryOver
{
    /** Copies the records from the first on while their type is set, at most all of them; the
        snapshot's count becomes the number copied (the table's own count is not trusted). */
    static void snapshot (const MiniPlugin::Parameters& shown, MiniPlugin::Parameters& snapshot);

    /** For each position both tables have, the new control keeps the old value when it is still
        the same control (name, initial value, type, option count) and the value is in its range;
        otherwise it starts from its initial value. Later controls keep what the mini plugin gave. */
    static void restore (const MiniPlugin::Parameters& snapshot, MiniPlugin::Parameters& fresh);
};
} // namespace Code
