// The parts of the library that exist once per program image. A mini plugin gets them through
// include.cpp, the host through this folder's library; neither side may define them inline, or
// one compiler would make them process-wide and pin the image in memory.

#include "Console.h"
#include "Graph.h"
#include "MiniPluginLayout.h" // the host's compiler checks the pinned layouts here too

namespace vorla
{
Lock Console::_lock;
} // namespace vorla
