/*
 * Checks on a real desktop that a window observer passes full-screen changes of its own top-level
 * window to its target and leaves out those of other windows. Each test asks the window manager
 * for a change, then polls with runUntil, since the answer arrives later as an event. Recorder
 * keeps the reported rectangles, so the tests can check both their sizes and their number.
 */
#include "platform/WindowObserver.h"

#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Desktop;

/** Outside a standalone application the framework installs no X error handler, and Xlib's default
    one ends the process on the first failed request; a host has its own, so the tests have one too. */
const auto tolerant = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

struct Recorder : WindowObserver::Target
{
    void windowDidEnterFullScreen (juce::Rectangle<int> area) override { entered.add (area); }
    void windowDidExitFullScreen (juce::Rectangle<int> frame) override { exited.add (frame); }
    juce::Array<juce::Rectangle<int>> entered, exited;
};

struct HostWindow : juce::DocumentWindow
{
    HostWindow()
        : juce::DocumentWindow ("Host", juce::Colours::darkgrey, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        editor.setSize (400, 250);
        setContentNonOwned (&editor, true);
        setVisible (true);
    }
    // The editor is a member and is destroyed before the base window, so the window lets go of it
    // first.
    ~HostWindow() override { clearContentComponent(); }

    // The native handle is an X11 window number carried in a pointer, hence the two casts. It
    // needs a peer, so the window must be on the desktop.
    unsigned long handle() { return (unsigned long) (juce::pointer_sized_uint) getPeer()->getNativeHandle(); }

    juce::Component editor;
};

TEST (WindowObserver, ReportsFullScreenOfItsOwnTopLevelWindowOnly)
{
    HostWindow host, other;
    Recorder recorder;
    // Declared last, so it is destroyed before the recorder and windows it refers to.
    WindowObserver observer;
    ASSERT_TRUE (observer.attach (host.editor, recorder));
    EXPECT_NE (observer.getTopLevelWindow(), 0u);

    requestFullScreen (other.handle(), true);
    requestFullScreen (host.handle(), true);
    ASSERT_TRUE (runUntil ([&] { return recorder.entered.size() > 0; }));
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    EXPECT_EQ (recorder.entered.getFirst(), screen);

    requestFullScreen (host.handle(), false);
    ASSERT_TRUE (runUntil ([&] { return recorder.exited.size() > 0; }));
    EXPECT_EQ (recorder.exited.getFirst().getWidth(), 400);
    EXPECT_EQ (recorder.exited.getFirst().getHeight(), 250);

    // The other window's full screen, and its return, were never ours to report.
    requestFullScreen (other.handle(), false);
    // Entering again gives a stray report about the other window time to arrive before the counts
    // are read: two entries and one exit, all from this host.
    requestFullScreen (host.handle(), true);
    ASSERT_TRUE (runUntil ([&] { return recorder.entered.size() > 1; }));
    EXPECT_EQ (recorder.entered.size(), 2);
    EXPECT_EQ (recorder.exited.size(), 1);
}

TEST (WindowObserver, StaysOffWithoutANativeWindowAndIsSilentOnceGone)
{
    juce::Component loose;
    Recorder recorder;
    WindowObserver unattached;
    EXPECT_FALSE (unattached.attach (loose, recorder));
    EXPECT_FALSE (unattached.isAttached());

    HostWindow host;
    {
        WindowObserver observer;
        ASSERT_TRUE (observer.attach (host.editor, recorder));
    }
    requestFullScreen (host.handle(), true);
    // Growing from 250 to over 900 proves the change took place; without that, the zero below
    // would prove nothing.
    EXPECT_TRUE (runUntil ([&] { return host.getHeight() > 900; })) << "the window manager did act";
    EXPECT_EQ (recorder.entered.size(), 0);
}
} // namespace
