#pragma once

#include "displays/GraphicalComponent.h"

namespace drow
{
/** A menu label in the displays' menu font, in white. */
class GraphicalComponent::PopupString : public juce::AttributedString
{
public:
    explicit PopupString (const char* text);

    /** The look whose font labels take: that of the most recently built display still alive.
        Once every display is gone it reads null and labels take the same font from a look of
        their own, so a label never reaches a look that has been deleted. Message thread only. */
    static juce::WeakReference<juce::LookAndFeel> lf;

    /** The label font, from lf when it is alive. */
    static juce::Font font();
};
} // namespace drow
