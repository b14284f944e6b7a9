#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The window a host puts a plug-in's view in; closing it deletes the view. It notes whether the
    plug-in ever resized it from a thread other than the host's message thread, which a host's
    window does not survive for long, and counts the changes of size that the plug-in made to its
    view (not those that the window manager, sizing this window, made to it). */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::Component* view)
        : juce::DocumentWindow ("Host", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (view, true);
        setTopLeftPosition (20, 20);
        setVisible (true);
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            resizedOffThread = true;
        if (!fittingView && child->getBounds() != lastViewBounds)
            ++resizesByPlugin;
        lastViewBounds = child->getBounds();
        juce::DocumentWindow::childBoundsChanged (child);
    }

    void resized() override
    {
        const juce::ScopedValueSetter<bool> fitting (fittingView, true);
        juce::DocumentWindow::resized();
    }

    /** Runs the message loop until the condition holds, for at most a minute; returns the condition. */
    template <typename Condition>
    static bool runUntil (Condition condition)
    {
        for (int i = 0; i < 12000 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return condition();
    }

    std::atomic<bool> resizedOffThread{ false };
    std::atomic<int> resizesByPlugin{ 0 };

private:
    bool fittingView = false;
    juce::Rectangle<int> lastViewBounds;
};
