#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** The root of all projects, "Vorla Projects" in the user's Documents folder. When it is missing
    it is unpacked from the bundle's starter archive first, never overwriting a file, so every
    caller that asks again restores a deleted root. Message thread. */
juce::File GetProjectFolder();
} // namespace Code
