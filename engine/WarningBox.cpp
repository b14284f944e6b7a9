#include "engine/WarningBox.h"

#include "framework-extensions/DefaultLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool hasDisplay() { return !juce::Desktop::getInstance().getDisplays().displays.isEmpty(); }

/** The framework's warning box, which leaves the screen the moment it is answered. The framework
    deletes an answered box only when its message loop comes round to it; until then the box still
    lies over the window, and a click meant for what is below it goes to the box and is lost. At
    start-up, while the message thread is busiest, that took the first click after OK. Leaving the
    desktop waits until the display has taken the box's window away, so even a click that follows
    while the message thread is still busy reaches the window below. */
std::unique_ptr<juce::AlertWindow> makeBox (const juce::String& title, const juce::String& text)
{
    std::unique_ptr<juce::AlertWindow> box (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        title, text, TRANS ("OK"), {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr));
    // Return and Escape click the button too, so this is every way the box is answered.
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->onClick = [answer = button->onClick, &window = *box]
            {
                answer();
                window.removeFromDesktop();
            };
    return box;
}

void showOnMessageThread (const juce::String& title, const juce::String& text, WarningBox::Wait wait)
{
    if (!hasDisplay())
    {
        std::cerr << title << ": " << text << std::endl;
        return;
    }
    // A box may come before any window, at start-up, and is drawn in the window's look all the same.
    Framework::useClassicLook();
    auto box = makeBox (title, text);
    if (wait == WarningBox::Wait::untilClosed)
    {
        box->runModalLoop();
        return;
    }
    // The framework deletes the box once it is answered.
    box.release()->enterModalState (true, nullptr, true);
}
} // namespace

void WarningBox::show (const juce::String& title, const juce::String& text, Wait wait)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr)
    {
        std::cerr << title << ": " << text << std::endl;
        return;
    }
    if (messages->isThisTheMessageThread())
    {
        showOnMessageThread (title, text, wait);
        return;
    }
    // Whether a display exists can only be asked on the message thread, so the text goes to
    // standard error now, and the box follows there when one can be shown.
    std::cerr << title << ": " << text << std::endl;
    juce::MessageManager::callAsync (
        [title, text]
        {
            if (hasDisplay())
                showOnMessageThread (title, text, Wait::never);
        });
}
