#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A place in the window's layout for a part that the window does not build itself: the one
    child it holds always fills it. */
class Holder : public juce::Component
{
public:
    void hold (juce::Component& child)
    {
        addAndMakeVisible (child);
        resized();
    }

    void resized() override
    {
        for (auto* child : getChildren())
            child->setBounds (getLocalBounds());
    }
};
