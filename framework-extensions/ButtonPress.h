#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Framework
{
/** Tells the moment a button is pressed from the other moments at which the framework reports it
    down during the same press: a click too quick to be painted flashes the button down again
    after the release, and a toggle's new state is told while it is still down. A press is known by
    its mouse-down time and ends when the button returns to normal. For buttons that act when
    pressed. Message thread. */
class ButtonPress
{
public:
    /** Call from `buttonStateChanged`: true exactly once for each press of a button. */
    bool began (juce::Button&);

private:
    juce::Button* pressed = nullptr;
    juce::Time pressedAt;
};
} // namespace Framework
