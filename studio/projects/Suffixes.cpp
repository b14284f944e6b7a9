/*
 * Fixed tables, picked by plug-in type, give a project's file suffixes and the slots that each
 * view shows as tabs.
 */
#include "studio/projects/Suffixes.h"

namespace Code
{
juce::StringArray suffixesFor (IPlugin::Type type)
{
    if (type == IPlugin::Synth)
        return juce::StringArray (synth_suffixes, (int) std::size (synth_suffixes));
    return juce::StringArray (effect_suffixes, (int) std::size (effect_suffixes));
}

bool isShown (IPlugin::Type type, bool vorlaView, int slot)
{
    // Rows: the files in slot order, then the background.
    static constexpr bool synthCpp[] = { true, true, true, true, false, true };
    // Both rows of a type need the same length, because the bound below is taken from the C++ row
    // alone. An effect's slot 3 is the background, and slot 4 is rejected.
    static constexpr bool synthVorla[] = { false, false, false, false, true, true };
    static constexpr bool effectCpp[] = { true, true, false, true };
    static constexpr bool effectVorla[] = { false, false, true, true };

    const bool synth = type == IPlugin::Synth;
    const bool* row = synth ? (vorlaView ? synthVorla : synthCpp) : (vorlaView ? effectVorla : effectCpp);
    const int length = synth ? (int) std::size (synthCpp) : (int) std::size (effectCpp);
    return slot >= 0 && slot < length && row[slot];
}
} // namespace Code
