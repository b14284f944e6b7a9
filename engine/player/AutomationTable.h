#pragma once

#include "engine/player/Automation.h"

#include <vector>

/** The control-change script of the first example piece: knob movements of controls 5 to 8 over its
    36 bars, as a performer would have recorded them. It is worked out from a few shapes rather than
    stored, and its layout (row counts, order, the rows at the start, end and middle that other code
    and the window rely on) is fixed. */
namespace AutomationTable
{
constexpr int rowsOfControl5 = 3548;
constexpr int rowsOfControl6 = 4551;
constexpr int rowsOfControl7 = 131;
constexpr int rowsOfControl8 = 343;
constexpr int rows = rowsOfControl5 + rowsOfControl6 + rowsOfControl7 + rowsOfControl8;

/** Builds the table, sorted by bar, beat, sub-beat and tick (and by control where those are equal).
    The seconds are left at 0 for the loader to fill in. */
std::vector<Automation> make();
} // namespace AutomationTable
