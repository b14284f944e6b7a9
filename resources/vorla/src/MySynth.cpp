#include "MySynth.h"
#include "MySynthNote.h"

MySynth::MySynth() { createNotes<MySynthNote> (*this); }

// The functions the host calls, for the class named by the build.
#include "VSynth.h"
