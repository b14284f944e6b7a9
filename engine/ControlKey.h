#pragma once

#include <juce_core/juce_core.h>

/** The attribute under which a control's value is stored in the plug-in state: its name with every
    character removed that is neither a letter nor a digit nor "_", "-" or ":". The state's own
    attributes ("plugin", "uiWidth", "uiHeight") are never a control's key, so that no control
    name can overwrite them. Empty when the control is not stored. */
class ControlKey
{
public:
    static juce::String of (const juce::String& controlName);
};
