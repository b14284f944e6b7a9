#include "window/widgets/Wheel.h"

Wheel::~Wheel() = default;

void Wheel::stoppedDragging()
{
    // Written as a negation so that a NaN rest value also springs back.
    if (!(restValue == 0.0f))
    {
        // A wheel let go at its rest value (a click without a drag) changes nothing and so hears
        // no notification: it springs back only when it has somewhere to go.
        const auto before = getValue();
        setValue (restValue, juce::sendNotificationAsync);
        springingBack = getValue() != before;
    }
}
