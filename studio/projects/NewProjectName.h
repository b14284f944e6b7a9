#pragma once

#include "studio/Mode.h"

#include <juce_core/juce_core.h>

namespace Code
{
/** What the New Project dialog makes of the typed text and the button chosen: the project's
    relative name under "src", the language it starts in, or why it is refused. */
struct NewProjectName
{
    enum class Button
    {
        cancel = 0,
        vorla = 1,
        cpp = 2
    };

    juce::String relativeName;
    Mode mode = ModeBit::vorla;
    /** Empty when the name can be created; otherwise the message that tells the user why not. */
    juce::String problem;

    bool isValid() const { return relativeName.isNotEmpty() && problem.isEmpty(); }

    /** An empty text or Cancel gives an empty name and no problem: nothing to do. */
    static NewProjectName from (const juce::String& typed, Button);
};
} // namespace Code
