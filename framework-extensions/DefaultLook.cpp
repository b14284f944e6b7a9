#include "framework-extensions/DefaultLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

void Framework::useClassicLook()
{
    // Destroyed only with the library, after the framework's last component: the framework holds
    // its default weakly, so even a look that went first would leave it falling back to its own.
    static juce::LookAndFeel_V3 look;
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &look)
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
}
