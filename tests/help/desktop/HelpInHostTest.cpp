#include "tests/help/HelpWindow.h"
#include "tests/support/Vst3Host.h"

// Last: the X headers' macros would clash with names above.
#include "tests/help/desktop/HelpDesktop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace
{
using Desktop::HostFrame;
using Desktop::runUntil;
using namespace HelpDesktop;

/** The help viewer that the plug-in started, as this host can see it from outside: its process and
    the window it was given to fill. */
struct Viewer
{
    int pid = 0;
    unsigned long window = 0;
};

/** The help viewers running as children of this program (the plug-in runs inside it). */
juce::Array<Viewer> viewers()
{
    juce::Array<Viewer> found;
    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();
        if (pid <= 0)
            continue;
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto name = stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
        auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        fields.removeEmptyStrings();
        if (name != "webview" || fields[1].getIntValue() != (int) getpid() || fields[0] == "Z")
            continue;

        // Its first argument is the window to fill.
        juce::MemoryBlock cmdline;
        entry.getFile().getChildFile ("cmdline").loadFileAsData (cmdline);
        juce::StringArray arguments;
        for (const char *p = (const char*) cmdline.getData(), *end = p + cmdline.getSize(); p < end;
             p += strlen (p) + 1)
            arguments.add (p);
        found.add ({ pid, (unsigned long) arguments[1].getLargeIntValue() });
    }
    return found;
}

/** The effect build's own bundle, copied alone into a temporary folder (so no mini plugin lies
    beside it and the window opens on its start page), loaded through the framework's VST3 host as a
    host application would. The window's code is the bundle's, so it is seen only as a host sees it:
    through the display server and the pointer. */
class HelpInHostTest : public testing::Test
{
protected:
    void SetUp() override { load (HelpTesting::bundleCopy ("Tuvane")); }

    void TearDown() override
    {
        frame = nullptr;
        instance = nullptr;
    }

    void load (const juce::File& bundle)
    {
        juce::String error;
        instance = Vst3Host::load (bundle, 48000.0, 64, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    /** Opens the window in a host frame; true once it shows at its compact size. */
    bool open()
    {
        frame = std::make_unique<HostFrame> (instance->createEditorIfNeeded(), juce::Point<int> (40, 40));
        auto* view = frame->getContentComponent();
        return view != nullptr && runUntil ([&] { return view->getWidth() == 400 && view->getHeight() == 250; })
               && runUntil ([&] { return frame->getPeer() != nullptr && isViewable (handle()); })
               && runUntil ([&] { return Desktop::holdsWindowOfSize (handle(), 400, 250); })
               && waitUntil ([&] { return startPageShows (handle()); });
    }

    unsigned long handle() { return Desktop::handleOf (*frame); }
    juce::Component& view() { return *frame->getContentComponent(); }
    /** True while the display server has the frame where and at the size the framework has it: a
        click sent while the window manager still moves or resizes it can land elsewhere. */
    bool settled()
    {
        const auto x11 = shownIn (handle(), handle());
        return x11.area.getWidth() == frame->getWidth() && x11.area.getHeight() == frame->getHeight()
               && x11.screen.getPosition() == frame->getScreenPosition();
    }

    void clickAt (juce::Point<int> p)
    {
        EXPECT_TRUE (runUntil ([&] { return settled(); }));
        click (p, frame->getPeer());
    }

    /** The start page's "SUPPORT" tab, then its FAQ words. */
    void openFaq()
    {
        clickAt ({ 10 + 315, 7 + 99 });
        clickAt ({ 10 + 87, 7 + 183 });
    }

    /** The one help viewer, once it runs and shows its window. */
    bool viewerShown (Viewer& viewer)
    {
        auto all = viewers();
        if (all.size() != 1)
            return false;
        viewer = all[0];
        auto shown = shownIn (viewer.window, handle());
        return shown.viewable && shown.filled;
    }

    Shown shown (const Viewer& viewer) { return shownIn (viewer.window, handle()); }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<HostFrame> frame;
};

TEST_F (HelpInHostTest, StartPageFaqShowsBesideTheEditorFollowsDividerAndWindowAndHides)
{
    ASSERT_TRUE (open());
    EXPECT_TRUE (viewers().isEmpty()); // nothing starts before help is asked for

    shoot ("host-start");

    openFaq();
    // The window grows for the studio, with help in its lower right: below the controls (from 307)
    // and the editor tabs' bar (24), right of the editor tabs, to the studio's right edge (395).
    ASSERT_TRUE (runUntil ([&] { return view().getHeight() == 650; }));
    Viewer viewer;
    ASSERT_TRUE (runUntil ([&] { return viewerShown (viewer); }));
    auto area = shown (viewer).area;
    EXPECT_EQ (area.getY(), 307 + 23);
    EXPECT_EQ (area.getBottom(), 307 + 338 - 1);
    EXPECT_EQ (area.getRight(), 4 + 391);
    EXPECT_GT (area.getX(), 4 + 391 / 4);
    EXPECT_TRUE (
        waitUntil ([&] { return HelpTesting::looksLikeAPage (HelpTesting::grabScreen (shown (viewer).screen)); }));
    shoot ("host-faq");

    // The divider, dragged, moves the page's left edge.
    const juce::Point<int> grip (area.getX() - 2, area.getCentreY());
    EXPECT_TRUE (runUntil ([&] { return settled(); }));
    drag (grip, grip - juce::Point<int> (80, 0), frame->getPeer());
    EXPECT_TRUE (runUntil (
        [&]
        {
            auto now = shown (viewer);
            return std::abs (now.area.getX() - (area.getX() - 80)) <= 1 && now.area.getRight() == area.getRight()
                   && now.filled;
        }));

    // The window's corner, dragged, takes the page's right and bottom edges with it.
    const auto corner = juce::Point<int> (400 - 4, 650 - 4);
    EXPECT_TRUE (runUntil ([&] { return settled(); }));
    drag (corner, corner + juce::Point<int> (200, 60), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return view().getWidth() == 600 && view().getHeight() == 710; }));
    EXPECT_TRUE (runUntil (
        [&]
        {
            auto now = shown (viewer);
            return now.area.getRight() == 4 + 591 && now.area.getBottom() == 307 + 398 - 1 && now.filled;
        }));
    EXPECT_TRUE (
        waitUntil ([&] { return HelpTesting::looksLikeAPage (HelpTesting::grabScreen (shown (viewer).screen)); }));
    // The window paints what the wider size has uncovered: the display tabs, right of the panel.
    EXPECT_TRUE (waitUntil (
        [&]
        {
            const auto screen = shownIn (handle(), handle()).screen;
            auto tabs = HelpTesting::grabScreen ({ screen.getX() + 400, screen.getY(), 200, 300 });
            return tabs.isValid() && HelpTesting::countPixels (tabs, juce::Colours::white, 2) < 200 * 300 / 20;
        }));
    shoot ("host-faq-wider");

    // "Help", the studio's fourth button from the right at this width, hides the page and shows it.
    const juce::Point<int> helpButton (4 + (591 - 277) + 92 + 23, 307 + 10);
    clickAt (helpButton);
    EXPECT_TRUE (runUntil ([&] { return !shown (viewer).viewable; }));
    shoot ("host-help-hidden");
    clickAt (helpButton);
    EXPECT_TRUE (runUntil ([&] { return shown (viewer).viewable && shown (viewer).filled; }));
    EXPECT_EQ (viewers().size(), 1); // the same viewer: shown again, not started again

    // Closing the window ends the viewer and everything it started.
    frame = nullptr;
    EXPECT_TRUE (runUntil ([&] { return viewers().isEmpty(); }));
    instance = nullptr;
    EXPECT_TRUE (runUntil (HelpTesting::noProcessLeft));
}

TEST_F (HelpInHostTest, FullScreenOpensTheStudioOfACompactWindow)
{
    ASSERT_TRUE (open());

    // The host's frame put in full screen by the window manager: the plug-in's view fills the
    // screen, and as the screen is neither low nor wide, with its studio right of the panel.
    Desktop::requestFullScreen (handle(), true);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    ASSERT_TRUE (
        runUntil ([&] { return view().getWidth() == screen.getWidth() && view().getHeight() == screen.getHeight(); }))
        << "the view is " << view().getBounds().toString();
    ASSERT_TRUE (
        runUntil ([&] { return Desktop::holdsWindowOfSize (handle(), screen.getWidth(), screen.getHeight()); }));

    // Where the studio's status bar lies, the screen shows it light, not the window's darker
    // background; the studio opened in the same tick as any resize it made, and the view kept the
    // screen's size.
    const auto statusBarShows = [&]
    {
        const auto shown = shownIn (handle(), handle()).screen;
        const auto strip = HelpTesting::grabScreen ({ shown.getX() + 600, shown.getY() + 13, 400, 4 });
        int light = 0;
        for (int y = 0; y < strip.getHeight(); ++y)
            for (int x = 0; x < strip.getWidth(); ++x)
                light += strip.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
        return strip.isValid() && light > strip.getWidth() * strip.getHeight() * 9 / 10;
    };
    EXPECT_TRUE (waitUntil (statusBarShows));
    shoot ("host-fullscreen");
    EXPECT_EQ (view().getHeight(), screen.getHeight());
    // Closed in full screen: the framework's host side queues a call to its embedding with each
    // resize of the plug-in's window and makes it even after that embedding is gone, so this host
    // closes no window that has just been resized. (The window's own test leaves full screen.)
}

TEST_F (HelpInHostTest, ClosingTheWindowRightAfterOpeningHelpManyTimesLeavesNoProcess)
{
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (open());
        openFaq();
        ASSERT_TRUE (runUntil ([&] { return viewers().size() == 1; }));
        const auto pid = viewers()[0].pid;

        // Closed at once, or once the page shows.
        Viewer viewer;
        if (round % 2 == 1)
            runUntil ([&] { return viewerShown (viewer); });
        frame = nullptr;
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
        EXPECT_TRUE (runUntil ([&] { return kill (pid, 0) != 0 || viewers().isEmpty(); }))
            << "the viewer outlived its window";
    }
    instance = nullptr;
    EXPECT_TRUE (runUntil (HelpTesting::noProcessLeft)) << "a process of the web view outlived it";
}

TEST_F (HelpInHostTest, WhenTheViewerCannotStartThePaneSaysSoAndTheRestWorks)
{
    // A bundle whose viewer ends at once, as one would on a desktop without its libraries.
    instance = nullptr;
    auto folder = juce::File::createTempFile ("broken-viewer");
    folder.createDirectory();
    auto bundle = folder.getChildFile ("Tuvane.vst3");
    ASSERT_TRUE (HelpTesting::bundleCopy ("Tuvane").copyDirectoryTo (bundle));
    auto helper = bundle.getChildFile ("Contents/Helpers/webview");
    ASSERT_TRUE (helper.replaceWithText ("#!/bin/sh\nexit 1\n", false, false, "\n"));
    helper.setExecutePermission (true);
    load (bundle);

    ASSERT_TRUE (open());
    openFaq();
    ASSERT_TRUE (runUntil ([&] { return view().getHeight() == 650; }));

    // Where the page would be: light grey with dark words that say why there is none.
    const auto screen = shownIn (handle(), handle()).screen;
    const juce::Rectangle<int> helpArea (screen.getX() + 4 + 250, screen.getY() + 307 + 30, 120, 300);
    const auto says = [&]
    {
        auto image = HelpTesting::grabScreen (helpArea);
        return HelpTesting::countPixels (image, juce::Colour (0xff333333), 60) > 100
               && HelpTesting::countPixels (image, juce::Colour (0xfff2f2f2), 3)
                      > image.getWidth() * image.getHeight() / 2;
    };
    EXPECT_TRUE (waitUntil (says));
    shoot ("host-viewer-failed");

    // The rest goes on: "Help" hides the note and the editor takes its place, then shows it again,
    // and the window still collapses and grows from the start page.
    const juce::Point<int> helpButton (4 + (391 - 277) + 92 + 23, 307 + 10);
    clickAt (helpButton);
    EXPECT_TRUE (waitUntil ([&] { return !says(); }));
    clickAt (helpButton);
    EXPECT_TRUE (waitUntil (says));

    frame = nullptr;
    instance = nullptr;
    EXPECT_TRUE (runUntil (HelpTesting::noProcessLeft));
    folder.deleteRecursively();
}
} // namespace
