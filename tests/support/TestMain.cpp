#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <cstdio>

namespace
{
/** What a host does with an X error that nobody trapped: say so and go on. Xlib's own handler
    ends the process instead, and a framework in a plug-in installs none of its own, so without
    this a window that the other side of a test has just destroyed could end the test program. */
int reportXError (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d of request %d for resource 0x%lx\n", (int) event->error_code,
                  (int) event->request_code, (unsigned long) event->resourceid);
    return 0;
}
} // namespace

/** Every test program runs with JUCE's message manager set up on the main thread, and with an X
    error handler as a host has one. */
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (reportXError);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
