#include "tests/help/HelpWindow.h"

#include <gtest/gtest.h>

// Last: its macros would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace
{
TEST (WebViewTest, WindowVanishingUnderTheViewReachesNoErrorHandler)
{
    // A host may destroy its window before it closes ours; Xlib's default handler would then end
    // the host for requests that are about a window that no longer matters.
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow (display, parent);
    XSync (display, False);

    static int errors = 0;
    errors = 0;
    auto previous = XSetErrorHandler ([] (Display*, XErrorEvent*) { return ++errors, 0; });

    auto settings = HelpTesting::settingsForBundleCopy();
    auto view = WebView::create ((void*) (juce::pointer_sized_uint) parent, settings.viewer,
                                 Code::Help::addressFor ("welcome.html", settings.baseAddress));
    view->setVisible (true);
    view->setBounds ({ 0, 0, 300, 200 });
    ASSERT_TRUE (waitUntil ([&] { return view->poll() != WebView::State::starting && view->getLoadCount() > 0; }));
    ASSERT_EQ (view->getState(), WebView::State::ready) << view->getProblem();

    XDestroyWindow (display, parent);
    XSync (display, False);
    view->setBounds ({ 10, 10, 200, 100 });
    view->setVisible (false);
    view->setVisible (true);
    view->queryShown();
    EXPECT_TRUE (waitUntil ([&] { return view->poll() == WebView::State::failed; })); // the viewer noticed
    view->setBounds ({ 0, 0, 100, 100 });
    view.reset();

    XSetErrorHandler (previous);
    XCloseDisplay (display);
    EXPECT_EQ (errors, 0);
}
} // namespace
