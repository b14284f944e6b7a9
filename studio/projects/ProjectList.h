#pragma once

#include "studio/Mode.h"

#include <juce_core/juce_core.h>

namespace Code
{
/** Adds the projects of one plug-in type found under "src" to a list of names: relative names
    with "/" between folder levels. A project in both languages is listed once, and a plain name
    already in the list (a built mini plugin) gives way to the project in a sub-folder of that name. */
struct ProjectList
{
    static void collect (IPlugin::Type, const juce::File& sourceFolder, juce::StringArray& list);
};
} // namespace Code
