#pragma once

#include "displays/GraphicalComponent.h"

namespace drow
{
/** A menu label in the displays' menu font, in white. */
class GraphicalComponent::PopupString : public juce::AttributedString
{
public:
    explicit PopupString (const char* text);

    /** The look whose font labels take: that of the most recently built display. Once that display
        is gone it reads null and labels take the same font (all display looks share it) without a
        look, so a label never reaches a look that has been deleted. Message thread only. */
    static juce::WeakReference<juce::LookAndFeel> lf;

    /** The label font, from lf when it is alive. */
    static juce::Font font();
};
} // namespace drow
