// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

// The framework's own X connection is used here as the framework itself uses it, so these headers
// come with its declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "tests/window/desktop/Desktop.h"

#include <X11/Xlib.h>

namespace
{
/** A bare window on the desktop that counts the presses and releases reaching it. */
struct ClickTarget : juce::Component
{
    ClickTarget()
    {
        setOpaque (true);
        setBounds (60, 60, 200, 120);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::darkgrey);
    }
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }

    Window window() { return (Window) (juce::pointer_sized_uint) getPeer()->getNativeHandle(); }

    /** Shown where the framework put it, and painted with the paint's completion come back:
        until then the X server still has news for the framework, which would wake its loop. */
    bool isSettled()
    {
        return Desktop::isPlaced (*this) && paints > 0
               && juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow (window()) == 0;
    }

    int downs = 0, ups = 0, paints = 0;
};

/** Runs the message loop, and nothing else, until the condition holds; no test event here
    adds X traffic meanwhile. The limit only turns "never" into a failure. */
template <typename Condition>
bool runLoopUntil (Condition condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (!condition() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

/** A press and release of the left button in the middle of `window`, sent from a connection of
    our own and processed by the X server when this returns. */
void sendClick (Window window, int width, int height)
{
    auto* d = XOpenDisplay (nullptr);
    ASSERT_NE (d, nullptr);
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = d;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow (d);
        e.xbutton.time = CurrentTime;
        e.xbutton.x = width / 2;
        e.xbutton.y = height / 2;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        XSendEvent (d, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XSync (d, False);
    XCloseDisplay (d);
}

/** Waits, as the framework does for many of its requests, for a reply on the framework's own
    connection: whatever events arrived before it are read into Xlib's queue, not handled. */
void readEventsAlongWithAReply()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSync (display, False);
}

int queuedEvents()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return XEventsQueued (display, QueuedAlready);
}

TEST (QueuedEvents, AClickReadWithAReplyIsHandledWithoutFurtherTraffic)
{
    ClickTarget target;
    // Whatever showing the window brought is handled first, so that what follows is all there is.
    ASSERT_TRUE (Desktop::runUntil ([&] { return target.isSettled() && queuedEvents() == 0; }));

    sendClick (target.window(), target.getWidth(), target.getHeight());
    readEventsAlongWithAReply();
    ASSERT_GE (queuedEvents(), 2) << "the click should now lie in Xlib's queue";
    EXPECT_EQ (target.downs, 0);

    // Nothing more reaches the socket: the message loop itself must find what lies in the queue.
    EXPECT_TRUE (runLoopUntil ([&] { return target.downs == 1 && target.ups == 1; }))
        << "the queued click was never handled (presses " << target.downs << ", releases " << target.ups << ")";
}

TEST (QueuedEvents, AClickReadWithAReplyDuringAMessageIsHandledBeforeTheLoopWaits)
{
    ClickTarget target;
    ASSERT_TRUE (Desktop::runUntil ([&] { return target.isSettled() && queuedEvents() == 0; }));

    // The click is sent, and the reply waited for, inside a message, as a component's own code
    // would while the loop runs: the events that the reply brings are left for whatever the loop
    // does next, and the socket has nothing more to tell.
    bool messageRan = false;
    juce::MessageManager::callAsync (
        [&]
        {
            sendClick (target.window(), target.getWidth(), target.getHeight());
            readEventsAlongWithAReply();
            messageRan = true;
        });

    EXPECT_TRUE (runLoopUntil ([&] { return messageRan && target.downs == 1 && target.ups == 1; }))
        << "the click queued during a message was never handled (presses " << target.downs << ", releases "
        << target.ups << ")";
}
} // namespace
