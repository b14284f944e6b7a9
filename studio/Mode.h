#pragma once

#include "engine/IPlugin.h"

namespace Code
{
/** Which view of the project the studio shows and whether its build is for debugging. A bit set
    shared by the studio pane, the project model, the build runner and the debugger. */
using Mode = int;

namespace ModeBit
{
    /** Set: the Vorla view of the project; clear: the C++ view. */
    constexpr Mode vorla = 1;
    /** Set: a debug build. */
    constexpr Mode debug = 2;
} // namespace ModeBit
} // namespace Code
