/*
 * Scales mouse events before the base class handles them, on press, drag and release alike. Each
 * handler wraps the event in a temporary copy that lives until the base call returns.
 */
#include "window/widgets/Resizer.h"

// Both positions are scaled because the drag distance is their difference: at factor 0.5, a drag
// from 100 to 140 becomes 50 to 70, a distance of 20.
Resizer::MouseEvent::MouseEvent (const juce::MouseEvent& e, float factor)
    : event (e.source, e.position * factor, e.mods, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
             e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition * factor, e.mouseDownTime,
             e.getNumberOfClicks(), e.mouseWasDraggedSinceMouseDown())
{
}

// The constrainer is a member, so it exists before the base class keeps its address.
Resizer::Resizer (juce::Component* window)
    : juce::ResizableCornerComponent (window, &constrainer)
{
}

Resizer::~Resizer() = default;

void Resizer::mouseDown (const juce::MouseEvent& e)
{
    juce::ResizableCornerComponent::mouseDown (MouseEvent (e, scale));
}

void Resizer::mouseDrag (const juce::MouseEvent& e)
{
    juce::ResizableCornerComponent::mouseDrag (MouseEvent (e, scale));
}

void Resizer::mouseUp (const juce::MouseEvent& e) { juce::ResizableCornerComponent::mouseUp (MouseEvent (e, scale)); }
