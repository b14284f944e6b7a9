/*
 * Reduces a control name to its storage key: "Cut Off (Hz)" becomes "CutOffHz".
 */
#include "engine/ControlKey.h"

juce::String ControlKey::of (const juce::String& controlName)
{
    juce::String key;
    for (auto p = controlName.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':')
            key += juce::String::charToString (c);
    }
    // Compared after filtering, so "ui Width" is refused as well.
    if (key == "plugin" || key == "uiWidth" || key == "uiHeight")
        return {};
    return key;
}
