#include "window/widgets/Wheel.h"

Wheel::~Wheel() = default;

void Wheel::stoppedDragging()
{
    // Written as a negation so that a NaN rest value also springs back.
    if (!(restValue == 0.0f))
    {
        springingBack = true;
        setValue (restValue, juce::sendNotificationAsync);
    }
}
