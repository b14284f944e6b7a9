#include "engine/WarningBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool hasDisplay() { return !juce::Desktop::getInstance().getDisplays().displays.isEmpty(); }

void showOnMessageThread (const juce::String& title, const juce::String& text, WarningBox::Wait wait)
{
    if (!hasDisplay())
    {
        std::cerr << title << ": " << text << std::endl;
        return;
    }
    if (wait == WarningBox::Wait::untilClosed)
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, text);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text);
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
