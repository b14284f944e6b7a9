#pragma once

#include <juce_core/juce_core.h>

/** The engine's warning message box. It never blocks the host while a plug-in is being set up,
    and with no display the text goes to standard error instead (a box would crash there). */
class WarningBox
{
public:
    enum class Wait
    {
        untilClosed, // a modal box: returns when the user has closed it
        never        // shown without waiting
    };

    /** Any thread. Off the message thread the box is posted to it and never waited for. */
    static void show (const juce::String& title, const juce::String& text, Wait = Wait::untilClosed);
};
