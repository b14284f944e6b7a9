#include "displays/PopupString.h"

#include "displays/GraphicalComponentLookAndFeel.h"

namespace drow
{
juce::WeakReference<juce::LookAndFeel> GraphicalComponent::PopupString::lf;

juce::Font GraphicalComponent::PopupString::font()
{
    if (auto* look = dynamic_cast<GraphicalComponent::LookAndFeel*> (lf.get()))
        return look->getPopupMenuFont();
    return GraphicalComponent::LookAndFeel::menuFont();
}

GraphicalComponent::PopupString::PopupString (const char* text)
{
    append (juce::String::fromUTF8 (text), font(), juce::Colours::white);
    // A row is as wide as its text and the room for tick and arrow: one line, never wrapped
    // into a second that the row has no height for.
    setWordWrap (none);
}
} // namespace drow
