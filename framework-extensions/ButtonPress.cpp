/*
 * Reports a press once by remembering the button and its mouse-down time.
 */
#include "framework-extensions/ButtonPress.h"

namespace Framework
{
bool ButtonPress::began (juce::Button& b)
{
    if (!b.isDown())
    {
        // Forgotten at normal, so a later press with an unchanged mouse-down time still counts.
        if (&b == pressed && b.getState() == juce::Button::buttonNormal)
            pressed = nullptr;
        return false;
    }
    const auto time = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    if (&b == pressed && time == pressedAt)
        return false;
    pressed = &b;
    pressedAt = time;
    return true;
}
} // namespace Framework
