#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "studio/pane/Component.h"
#include "tests/help/HelpWindow.h"
#include "window/PluginAudioProcessorEditor.h"

// Last: the X headers' macros would clash with names above.
#include "tests/help/desktop/HelpDesktop.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace
{
using Desktop::HostFrame;
using Desktop::runUntil;
using namespace HelpDesktop;

/** The plug-in window itself, of the synth build, in a host's frame on the desktop. Its bundle is a
    copy with no mini plugin beside it, so the window opens on its start page. */
class HelpInWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PluginBundle::useBundleAt (HelpTesting::bundleCopy());
        Code::HelpSettings::current() = HelpTesting::settingsForBundleCopy();
        processor = std::make_unique<PluginAudioProcessor> (IPlugin::Synth);
        HostParameter::addAllTo (*processor);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
        processor->prepareToPlay (48000.0, 64);
    }

    void TearDown() override
    {
        frame = nullptr;
        processor = nullptr;
        Code::HelpSettings::current() = {};
        PluginBundle::useBundleAt ({});
    }

    PluginAudioProcessorEditor& open()
    {
        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded());
        auto& editor = *dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        EXPECT_TRUE (runUntil (
            [&]
            {
                closeMessageBoxes();
                return editor.hasStarted() && frame->getPeer() != nullptr && frame->isShowing()
                       && juce::Desktop::getInstance().getNumComponents() == 1;
            }));
        // The pointer reaches the window only once the window manager has taken it on and shows it.
        X11Connection x11;
        EXPECT_TRUE (runUntil ([&] { return x11.isManaged (Desktop::handleOf (*frame)); }));
        EXPECT_TRUE (runUntil ([&] { return isViewable (Desktop::handleOf (*frame)); }));
        return editor;
    }

    Code::Help& help() { return *window().getHelp(); }
    Code::Component& studio() { return *dynamic_cast<Code::Component*> (help().getParentComponent()); }
    PluginAudioProcessorEditor& window()
    {
        return *dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
    }

    /** Where a component lies in the frame's native window, which the pointer is moved in. */
    juce::Rectangle<int> inFrame (juce::Component& c) { return frame->getLocalArea (&c, c.getLocalBounds()); }

    void clickOn (juce::Component& c) { click (inFrame (c).getCentre(), frame->getPeer()); }

    /** True once the web view shows exactly the help browser's area, less its margin, filled. */
    bool coversHelp()
    {
        auto* view = help().getWebView();
        if (view == nullptr || !help().isShowing())
            return false;
        auto shown = view->queryShown();
        return shown.viewable && shown.filled && shown.area == Code::Help::viewArea (inFrame (help()), help().margin);
    }

    /** What the display server shows of the web view, beside where it should be. */
    juce::String describe()
    {
        auto* view = help().getWebView();
        if (view == nullptr)
            return "no web view";
        auto shown = view->queryShown();
        return "shown " + shown.area.toString() + (shown.viewable ? " viewable" : " unmapped")
               + (shown.filled ? " filled" : " not filled") + ", expected "
               + Code::Help::viewArea (inFrame (help()), help().margin).toString();
    }

    /** The screen where the help browser lies, as the display server has it: the web view's area
        and the margin around it. */
    juce::Image grabHelp()
    {
        auto m = help().margin;
        auto area = help().getWebView()->queryShown().screenArea;
        return HelpTesting::grabScreen (
            { area.getX() - m, area.getY() - m, area.getWidth() + 2 * m, area.getHeight() + m });
    }

    bool hidden()
    {
        auto* view = help().getWebView();
        return view != nullptr && !view->queryShown().viewable;
    }

    bool loaded (const juce::String& title)
    {
        auto* view = help().getWebView();
        return view != nullptr && view->getState() == WebView::State::ready && view->getLoadedTitle() == title;
    }

    juce::StretchableLayoutResizerBar* divider()
    {
        for (auto* child : studio().getChildren())
            if (auto* bar = dynamic_cast<juce::StretchableLayoutResizerBar*> (child))
                return bar;
        return nullptr;
    }

    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
};

TEST_F (HelpInWindowTest, StartPageWordsOpenHelpBesideTheEditorWhichFollowsDividerAndWindowAndHides)
{
    auto& editor = open();
    auto& start = editor.getStartPage();
    ASSERT_TRUE (runUntil ([&] { return start.isVisible(); }));
    EXPECT_EQ (start.getBounds(), juce::Rectangle<int> (10, 7, 380, 237));
    EXPECT_FALSE (editor.getStudio().isVisible());
    shoot ("window-start");

    // "SUPPORT" only changes the tab; its FAQ words then open the studio with the FAQ beside it.
    click (juce::Point<int> (10 + 315, 7 + 99), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return start.getCurrentTab() == Code::Start::support; }));
    EXPECT_FALSE (editor.getStudio().isVisible());
    shoot ("window-start-support");
    click (juce::Point<int> (10 + 87, 7 + 183), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return editor.getStudio().isVisible() && help().isVisible(); }));
    ASSERT_TRUE (runUntil ([&] { return loaded ("Questions and answers"); }))
        << (help().getWebView() != nullptr ? help().getWebView()->getProblem() : "no web view");
    EXPECT_TRUE (studio().getButton ("Help").getToggleState());
    EXPECT_TRUE (runUntil ([&] { return coversHelp(); })) << describe();

    // Beside the editor tabs, below their bar, down to the studio's bottom.
    EXPECT_GE (help().getX(), studio().getTabs().getTabbedButtonBar().getX() + studio().getWidth() / 4);
    EXPECT_EQ (help().getY(), studio().getTabs().getTabBarDepth() - 1);
    EXPECT_EQ (help().getBottom(), studio().getHeight() - 1);
    EXPECT_EQ (help().getRight(), studio().getWidth());
    EXPECT_TRUE (waitUntil ([&] { return HelpTesting::looksLikeAPage (grabHelp()); }));
    shoot ("window-faq");

    // The divider, dragged by the pointer, moves the page's left edge with it.
    auto* bar = divider();
    ASSERT_NE (bar, nullptr);
    ASSERT_TRUE (bar->isVisible());
    const auto left = help().getX();
    const auto grip = inFrame (*bar).getCentre();
    drag (grip, grip - juce::Point<int> (80, 0), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return std::abs (help().getX() - (left - 80)) <= 1 && coversHelp(); }))
        << help().getX() << " after " << left;

    // The window's corner, dragged wider and taller, takes the page with it.
    const auto size = editor.getBounds().getBottomRight();
    const auto corner = size - juce::Point<int> (4, 4);
    drag (corner, corner + juce::Point<int> (200, 60), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return editor.getWidth() == size.x + 200 && editor.getHeight() == size.y + 60; }));
    EXPECT_EQ (help().getRight(), studio().getWidth());
    EXPECT_EQ (help().getBottom(), studio().getHeight() - 1);
    EXPECT_TRUE (runUntil ([&] { return coversHelp(); })) << describe();
    EXPECT_TRUE (waitUntil ([&] { return HelpTesting::looksLikeAPage (grabHelp()); }));
    shoot ("window-faq-wider");

    // While help shows, the plot stays hidden whatever it holds; without help it shows.
    auto graph = std::make_unique<vorla::Graph>();
    for (int i = 0; i < 10; ++i)
        graph->data[0].add ({ (double) i, (double) (i * i) });
    graph->updated = true;
    editor.showGraph (*graph);
    for (int tick = editor.getTickCount(); editor.getTickCount() < tick + 3;)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_FALSE (studio().getPlot().isVisible());

    // "Help" hides it, and the editor tabs take the whole width again.
    const auto loads = help().getWebView()->getLoadCount();
    clickOn (studio().getButton ("Help"));
    ASSERT_TRUE (runUntil ([&] { return !help().isVisible() && hidden(); }));
    EXPECT_FALSE (studio().getButton ("Help").getToggleState());
    EXPECT_FALSE (bar->isVisible());
    EXPECT_EQ (studio().getTabs().getWidth(), studio().getWidth());
    EXPECT_TRUE (runUntil ([&] { return studio().getPlot().isVisible(); }));
    shoot ("window-help-hidden");

    // And shows it again where it was, with the page it had: nothing is loaded again.
    clickOn (studio().getButton ("Help"));
    ASSERT_TRUE (runUntil ([&] { return help().isVisible() && coversHelp(); }));
    EXPECT_TRUE (studio().getButton ("Help").getToggleState());
    EXPECT_EQ (help().getWebView()->getLoadedTitle(), "Questions and answers");
    EXPECT_EQ (help().getWebView()->getLoadCount(), loads);
    EXPECT_TRUE (runUntil ([&] { return !studio().getPlot().isVisible(); }));

    // Collapsing the window takes help away with the studio.
    editor.showCode (false);
    EXPECT_TRUE (runUntil ([&] { return !help().isVisible() && hidden(); }));
    EXPECT_FALSE (studio().getButton ("Help").getToggleState());
}

TEST_F (HelpInWindowTest, HelpButtonFirstShowsTheWelcomePage)
{
    auto& editor = open();
    editor.showCode (true);
    ASSERT_TRUE (runUntil ([&] { return studio().isShowing() && help().isAttached(); }));
    EXPECT_EQ (help().getWebView(), nullptr); // none before help is first asked for

    clickOn (studio().getButton ("Help"));
    ASSERT_TRUE (runUntil ([&] { return loaded ("Welcome"); }))
        << (help().getWebView() != nullptr ? help().getWebView()->getProblem() : "no web view");
    EXPECT_TRUE (help().getWebView()->getLoadedUrl().endsWith ("/help/welcome.html"));
    EXPECT_TRUE (runUntil ([&] { return coversHelp(); })) << describe();
    EXPECT_TRUE (waitUntil ([&] { return HelpTesting::looksLikeAPage (grabHelp()); }));
    shoot ("window-welcome");
}

TEST_F (HelpInWindowTest, FullScreenFramesThePageInGrey)
{
    auto& editor = open();
    editor.showCode (true);
    editor.showHelp (true);
    ASSERT_TRUE (runUntil ([&] { return coversHelp(); }));
    EXPECT_EQ (help().margin, 0);

    Desktop::requestFullScreen (Desktop::handleOf (*frame), true);
    ASSERT_TRUE (runUntil ([&] { return editor.isFullScreen() && help().margin == 4 && coversHelp(); }));

    // The grey frame shows on the left, right and top of the page, once both are painted.
    const juce::Colour grey (0xff707070);
    const auto framed = [&]
    {
        const auto image = grabHelp();
        const auto w = image.getWidth(), h = image.getHeight();
        return image.isValid() && image.getPixelAt (1, h / 2) == grey && image.getPixelAt (w - 2, h / 2) == grey
               && image.getPixelAt (w / 2, 1) == grey
               && HelpTesting::looksLikeAPage (image.getClippedImage ({ 8, 8, w - 16, h - 16 }));
    };
    EXPECT_TRUE (waitUntil (framed));
    shoot ("window-fullscreen-help");

    Desktop::requestFullScreen (Desktop::handleOf (*frame), false);
    ASSERT_TRUE (runUntil ([&] { return !editor.isFullScreen() && help().margin == 0 && coversHelp(); }));
}

TEST_F (HelpInWindowTest, ClosingTheWindowRightAfterOpeningHelpManyTimesLeavesNoProcess)
{
    for (int round = 0; round < 9; ++round)
    {
        SCOPED_TRACE (round);
        open();
        window().showCode (true);
        clickOn (studio().getButton ("Help"));
        ASSERT_TRUE (runUntil ([&] { return help().getWebView() != nullptr; }));
        const auto pid = help().getWebView()->getHelperProcessId();
        ASSERT_GT (pid, 0);

        // Closed at once, while the viewer starts, as it is ready, or once it shows the page.
        if (round % 3 == 1)
            runUntil ([&] { return help().getWebView()->getState() != WebView::State::starting; });
        if (round % 3 == 2)
            runUntil ([&] { return help().getWebView()->getLoadCount() > 0; });
        frame = nullptr;
        EXPECT_EQ (processor->getActiveEditor(), nullptr);
        EXPECT_NE (kill (pid, 0), 0) << "the viewer outlived its window";
    }
    EXPECT_TRUE (runUntil (HelpTesting::noProcessLeft)) << "a process of the web view outlived it";
}

TEST_F (HelpInWindowTest, WhenTheViewerCannotStartThePaneSaysSoAndTheRestWorks)
{
    Code::HelpSettings::current().viewer = juce::File ("/bin/false");
    auto& editor = open();
    auto& start = editor.getStartPage();
    ASSERT_TRUE (runUntil ([&] { return start.isShowing(); }));

    click (juce::Point<int> (10 + 315, 7 + 99), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return start.getCurrentTab() == Code::Start::support; }));
    click (juce::Point<int> (10 + 87, 7 + 183), frame->getPeer());
    ASSERT_TRUE (runUntil ([&] { return help().isShowing() && help().getWebView() != nullptr; }));
    ASSERT_TRUE (runUntil ([&] { return help().getWebView()->getState() == WebView::State::failed; }));
    EXPECT_FALSE (help().getWebView()->queryShown().viewable);

    // Where the page would be, the pane says why there is none, in dark text on light grey.
    auto image = HelpTesting::grabScreen (help().getScreenBounds());
    ASSERT_TRUE (waitUntil (
        [&]
        {
            image = HelpTesting::grabScreen (help().getScreenBounds());
            return HelpTesting::countPixels (image, juce::Colour (0xff333333), 60) > 100
                   && HelpTesting::countPixels (image, juce::Colour (0xfff2f2f2), 3)
                          > image.getWidth() * image.getHeight() / 2;
        }));
    shoot ("window-viewer-failed");

    // The rest goes on: the divider, the "Help" button, the editor, collapsing and the start page.
    auto* bar = divider();
    ASSERT_NE (bar, nullptr);
    const auto left = help().getX();
    const auto grip = inFrame (*bar).getCentre();
    drag (grip, grip - juce::Point<int> (60, 0), frame->getPeer());
    EXPECT_TRUE (runUntil ([&] { return std::abs (help().getX() - (left - 60)) <= 1; }));

    clickOn (studio().getButton ("Help"));
    EXPECT_TRUE (runUntil ([&] { return !help().isVisible(); }));
    clickOn (studio().getButton ("Help"));
    EXPECT_TRUE (runUntil ([&] { return help().isVisible(); }));

    auto* code = studio().getEditors().getFirst();
    ASSERT_NE (code, nullptr);
    clickOn (*code);
    Desktop::xdotool ({ "type", "--delay", "1", "xyz" });
    EXPECT_TRUE (runUntil ([&] { return code->getDocument().getAllContent().contains ("xyz"); }));

    editor.showCode (false);
    EXPECT_TRUE (runUntil ([&] { return !editor.getStudio().isVisible() && !help().isVisible(); }));
    click (juce::Point<int> (10 + 87, 7 + 183), frame->getPeer());
    EXPECT_TRUE (runUntil ([&] { return editor.getStudio().isVisible() && help().isVisible(); }));
}
} // namespace
