/*
 * Compares the two control tables by position, so a control moved to another index is not followed
 * there.
 */
#include "studio/build/ControlCarryOver.h"

#include <algorithm>
#include <cstring>

namespace Code
{
void ControlCarryOver::snapshot (const MiniPlugin::Parameters& shown, MiniPlugin::Parameters& out)
{
    int n = 0;
    // A type of 0 ends the table, and the limit stops a full one.
    while (n < MiniPlugin::maxControls && shown.controls[n].type != 0)
    {
        out.controls[n] = shown.controls[n];
        ++n;
    }
    out.count = n;
}

void ControlCarryOver::restore (const MiniPlugin::Parameters& old, MiniPlugin::Parameters& fresh)
{
    // Counts of 5 and 3 compare 3 controls; a negative count compares none.
    const int n = std::clamp (std::min (old.count, fresh.count), 0, MiniPlugin::maxControls);
    for (int i = 0; i < n; ++i)
    {
        const auto& o = old.controls[i];
        auto& c = fresh.controls[i];
        const bool same = std::strncmp (o.name, c.name, MiniPlugin::nameLength) == 0 && o.initial == c.initial
                          && o.value >= c.min && o.value <= c.max && o.type == c.type && o.optionCount == c.optionCount;
        c.value = same ? o.value : c.initial;
    }
}
} // namespace Code
