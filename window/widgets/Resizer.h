#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window's corner resizer. The window draws itself through a scaling transform, so the drag is
    rescaled by `scale` to be measured in the window's own component units. */
class Resizer : public juce::ResizableCornerComponent
{
public:
    /** A copy of an event with its position and mouse-down position multiplied by a factor. The
        framework's event class is final, so the copy is held rather than derived. */
    struct MouseEvent
    {
        MouseEvent (const juce::MouseEvent&, float factor);
        operator const juce::MouseEvent&() const noexcept { return event; }

        const juce::MouseEvent event;
    };

    explicit Resizer (juce::Component* window);
    ~Resizer() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::ComponentBoundsConstrainer constrainer;
    float scale = 1.0f;
};
