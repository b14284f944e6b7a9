#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Watches the top-level window that holds a plug-in window and reports when the window manager
    puts it into full screen or takes it out again. Notifications arrive on the message thread.

    Tracking needs a native window: when the component has none yet at attach time, or the window
    system cannot be reached, attach returns false and nothing is ever reported. */
class WindowObserver : private juce::ComponentListener
{
public:
    /** What the watched window is told. */
    class Target
    {
    public:
        virtual ~Target() = default;

        /** The top-level window now fills `visibleArea` (the screen it is on). */
        virtual void windowDidEnterFullScreen (juce::Rectangle<int> visibleArea) = 0;

        /** The window left full screen; `savedFrame` is the component's bounds from before. */
        virtual void windowDidExitFullScreen (juce::Rectangle<int> savedFrame) = 0;
    };

    WindowObserver();

    /** Stops all notifications: none reaches the target after this. */
    ~WindowObserver() override;

    /** Message thread. Starts watching the top-level window of `editor`; false when it has none. */
    bool attach (juce::Component& editor, Target&);

    /** Message thread. Reads what the window system has sent so far; called by itself when data arrives. */
    void dispatchPending();

    bool isAttached() const noexcept { return topLevelWindow != 0; }

    /** The native handle of the watched top-level window, 0 when none. */
    unsigned long getTopLevelWindow() const noexcept { return topLevelWindow; }

private:
    void check();

    /** Keeps the frame to return to, taken while the window is not in full screen. The window
        manager resizes the window before it is seen to be in full screen, so it is taken on every
        resize rather than at the moment full screen begins. */
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::Component::SafePointer<juce::Component> targetEditor;
    Target* target = nullptr;
    unsigned long topLevelWindow = 0, nativeView = 0;
    juce::Rectangle<int> savedFrame;
    bool inFullScreen = false;

    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (WindowObserver)
};
