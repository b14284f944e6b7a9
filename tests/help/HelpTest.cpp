#include "tests/help/HelpWindow.h"

#include <gtest/gtest.h>
#include <signal.h>

using namespace HelpTesting;

namespace
{
class HelpTest : public testing::Test
{
protected:
    void SetUp() override { Code::HelpSettings::current() = settingsForBundleCopy(); }
    void TearDown() override { Code::HelpSettings::current() = {}; }

    static bool ready (const Code::Help& help)
    {
        auto* view = help.getWebView();
        return view != nullptr && view->getState() == WebView::State::ready;
    }

    /** True once the web view shows exactly the area it should, filled by the page. */
    static bool coversHelp (const Window& window)
    {
        auto& help = window.pane.help;
        auto* view = help.getWebView();
        if (view == nullptr)
            return false;
        auto shown = view->queryShown();
        auto expected = Code::Help::viewArea (window.getLocalArea (&help, help.getLocalBounds()), help.margin);
        return shown.viewable && shown.filled && shown.area == expected;
    }
};

TEST_F (HelpTest, AddressesAndViewArea)
{
    EXPECT_EQ (Code::Help::addressFor ("faq.html", "file:///r/help/index.html"),
               "file:///r/help/index.html?url=faq.html");
    EXPECT_EQ (Code::Help::addressFor ("https://example.org/a?b", "base"), "https://example.org/a?b");
    EXPECT_EQ (Code::Help::addressFor ("http://example.org/", "base"), "http://example.org/");

    struct Case
    {
        juce::Rectangle<int> component;
        int margin;
        juce::Rectangle<int> view;
    };
    const Case cases[] = {
        { { 10, 30, 300, 200 }, 4, { 14, 34, 292, 196 } }, // full screen: framed left, right and top
        { { 10, 30, 300, 200 }, 0, { 10, 30, 300, 200 } },
        { { 0, 0, 300, 6 }, 4, { 4, 4, 292, 4 } }, // too low for the frame: only the margin is left
    };
    for (auto& c : cases)
        EXPECT_EQ (Code::Help::viewArea (c.component, c.margin), c.view) << c.component.toString();
}

TEST_F (HelpTest, WelcomeShowsBesideTheEditorFollowsDividerAndWindowAndHides)
{
    Window window;
    auto& help = window.pane.help;
    ASSERT_TRUE (waitUntil ([&] { return window.getPeer() != nullptr && window.isShowing(); }));

    window.showHelp (true);
    ASSERT_NE (help.getWebView(), nullptr);
    ASSERT_TRUE (waitUntil ([&] { return ready (help) && help.getWebView()->getLoadedTitle() == "Welcome"; }))
        << help.getWebView()->getProblem();
    EXPECT_TRUE (help.getWebView()->getLoadedUrl().endsWith ("/help/welcome.html"));
    auto loadsOfWelcome = help.getWebView()->getLoadCount(); // the index, then the page it names
    EXPECT_TRUE (waitUntil ([&] { return coversHelp (window); }));
    EXPECT_GT (help.getX(), window.pane.tabs.getRight()); // beside the editor, not over it

    // The page is really drawn there: its white ground and its heading's colour.
    auto screen = help.getWebView()->queryShown().screenArea;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            auto image = grabScreen (screen);
            return looksLikeAPage (image);
        }));

    window.pane.setDivider (300);
    EXPECT_TRUE (waitUntil ([&] { return coversHelp (window); }));
    EXPECT_NEAR (help.getX(), 304, 1);

    auto heightBefore = help.getHeight();
    window.setSize (1200, 700);
    EXPECT_TRUE (waitUntil ([&] { return coversHelp (window); }));
    EXPECT_EQ (help.getHeight(), heightBefore + 100);

    help.margin = 4;
    help.resized();
    EXPECT_TRUE (waitUntil ([&] { return coversHelp (window); }));

    window.showHelp (false);
    EXPECT_TRUE (waitUntil ([&] { return !help.getWebView()->queryShown().viewable; }));

    // Hidden with the studio around it, too: the native view must not stay on screen.
    window.showHelp (true);
    EXPECT_TRUE (waitUntil ([&] { return coversHelp (window); }));
    window.pane.setVisible (false);
    EXPECT_TRUE (waitUntil ([&] { return !help.getWebView()->queryShown().viewable; }));
    window.pane.setVisible (true);
    EXPECT_TRUE (waitUntil ([&] { return coversHelp (window); }));

    // Shown, hidden and shown again: the welcome page was loaded once.
    EXPECT_EQ (help.getWebView()->getLoadCount(), loadsOfWelcome);
}

TEST_F (HelpTest, NavigatesToPagesByNameThroughTheIndexAndOnlyToOurOwn)
{
    Window window;
    auto& help = window.pane.help;
    help.navigate ("faq.html"); // no web view yet: nothing, and nothing breaks
    ASSERT_TRUE (waitUntil ([&] { return window.isShowing(); }));
    window.showHelp (true);
    help.navigate ("faq.html");
    ASSERT_TRUE (
        waitUntil ([&] { return ready (help) && help.getWebView()->getLoadedTitle() == "Questions and answers"; }))
        << help.getWebView()->getProblem();

    help.navigate ("feedback.html");
    EXPECT_TRUE (waitUntil ([&] { return help.getWebView()->getLoadedTitle() == "Feedback"; }));

    // The index shows only a plain page name of its own; anything else leaves it on the index.
    auto count = help.getWebView()->getLoadCount();
    help.navigate ("..%2F..%2Fetc%2Fpasswd");
    EXPECT_TRUE (waitUntil ([&] { return help.getWebView()->getLoadCount() > count; }));
    EXPECT_EQ (help.getWebView()->getLoadedTitle(), "Help");
}

TEST_F (HelpTest, SaysSoWhenTheViewerCannotStartAndTheRestWorks)
{
    struct Case
    {
        const char* name;
        juce::File viewer;
    };
    const Case cases[] = { { "missing", juce::File ("/nonexistent/webview") },
                           { "ends at once", juce::File ("/bin/false") },
                           { "not a program", settingsForBundleCopy().resources.getChildFile ("help/index.html") } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Code::HelpSettings::current().viewer = c.viewer;
        Window window;
        auto& help = window.pane.help;
        ASSERT_TRUE (waitUntil ([&] { return window.isShowing(); }));
        window.showHelp (true);
        ASSERT_NE (help.getWebView(), nullptr);
        ASSERT_TRUE (waitUntil ([&] { return help.getWebView()->getState() == WebView::State::failed; }));
        EXPECT_FALSE (help.getWebView()->getProblem().isEmpty());
        EXPECT_FALSE (help.getWebView()->queryShown().viewable);

        // The pane says so where the page would be.
        auto snapshot = help.createComponentSnapshot (help.getLocalBounds());
        EXPECT_GT (countPixels (snapshot, juce::Colour (0xff333333), 60), 50);

        // The rest goes on: pages, hiding, showing, the divider.
        help.navigate ("faq.html");
        window.showHelp (false);
        window.showHelp (true);
        window.pane.setDivider (250);
        EXPECT_NEAR (help.getX(), 254, 1);
        EXPECT_EQ (help.getWebView()->getState(), WebView::State::failed);
    }
}

TEST_F (HelpTest, ClosingRightAfterOpeningManyTimesLeavesNoProcess)
{
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE (round);
        auto window = std::make_unique<Window>();
        ASSERT_TRUE (waitUntil ([&] { return window->isShowing(); }));
        window->showHelp (true);
        ASSERT_NE (window->pane.help.getWebView(), nullptr);
        auto pid = window->pane.help.getWebView()->getHelperProcessId();
        ASSERT_GT (pid, 0);

        // Close at once, while the viewer starts, just as it is ready, or after it showed a page.
        if (round % 3 == 1)
            waitUntil ([&] { return ready (window->pane.help); });
        if (round % 3 == 2)
            waitUntil ([&] { return window->pane.help.getWebView()->getLoadCount() > 0; });
        window.reset();
        EXPECT_NE (kill (pid, 0), 0) << "the viewer outlived its window";
    }
    EXPECT_TRUE (waitUntil (noProcessLeft)) << "a process of the web view outlived it";
}

TEST_F (HelpTest, SystemBrowserGetsTheAddressAsOneArgumentAndNothingElse)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = { { "https://example.org/learn?x=1#y", true },
                           { "mailto:feedback@example.org", true },
                           { "file:///tmp/help/index.html?url=welcome.html", true },
                           { "", false },
                           { "no url", false },
                           { "faq.html", false },
                           { ":nothing", false },
                           { "http://a b", false },
                           { "https://example.org/\nrm", false } };
    for (auto& c : cases)
        EXPECT_EQ (WebView::isValidUrl (c.text), c.valid) << c.text;

    // A stand-in for the desktop's opener records what it was given.
    auto folder = juce::File::createTempFile ("opener");
    folder.createDirectory();
    auto record = folder.getChildFile ("record"), marker = folder.getChildFile ("marker");
    auto opener = folder.getChildFile ("xdg-open");
    opener.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + record.getFullPathName() + ".part\"\nmv \""
                                + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                            false, false, "\n"); // a shebang line must not end in a carriage return
    opener.setExecutePermission (true);
    auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "");
    setenv ("PATH", (folder.getFullPathName() + ":" + path).toRawUTF8(), 1);

    auto hostile =
        "https://example.org/$(touch${IFS}" + marker.getFullPathName() + ")\";touch${IFS}" + marker.getFullPathName();
    Code::Help::openURLInBrowser (hostile.toRawUTF8());
    EXPECT_TRUE (waitUntil ([&] { return record.existsAsFile(); }));
    EXPECT_EQ (record.loadFileAsString(), "1|" + hostile);
    EXPECT_FALSE (marker.exists());

    record.deleteFile();
    Code::Help::openURLInBrowser ("not a url");
    Code::Help::openURLInBrowser ("https://example.org/after");
    EXPECT_TRUE (waitUntil ([&] { return record.existsAsFile(); }));
    EXPECT_EQ (record.loadFileAsString(), "1|https://example.org/after"); // the invalid one opened nothing

    // A desktop without an opener: said so, not reported as opened.
    EXPECT_TRUE (WebView::openInSystemBrowser ("https://example.org/"));
    auto empty = folder.getChildFile ("empty");
    empty.createDirectory();
    setenv ("PATH", empty.getFullPathName().toRawUTF8(), 1);
    EXPECT_FALSE (WebView::openInSystemBrowser ("https://example.org/"));

    setenv ("PATH", path.toRawUTF8(), 1);
    folder.deleteRecursively();
    waitUntil (noProcessLeft);
}
} // namespace
