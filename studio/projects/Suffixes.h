#pragma once

#include "studio/Mode.h"

#include <juce_core/juce_core.h>

namespace Code
{
/** The file names of project N are N followed by each suffix of its build's table, in slot order;
    the last suffix is always the Vorla source. */
constexpr const char* effect_suffixes[] = { ".cpp", ".h", ".k" };
constexpr const char* synth_suffixes[] = { "Note.cpp", "Note.h", ".cpp", ".h", ".k" };

/** The suffix table of a build's type. */
juce::StringArray suffixesFor (IPlugin::Type);

/** Whether the editor tabs show slot `slot` of a project in that view; the slot after the last
    file is the "Background" source, shown in both views. */
bool isShown (IPlugin::Type, bool vorlaView, int slot);
} // namespace Code
