#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Desktop;

juce::AlertWindow* shownBox()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i));
            box != nullptr && box->isShowing())
            return box;
    return nullptr;
}

juce::Button* buttonOf (juce::AlertWindow& box)
{
    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            return button;
    return nullptr;
}

/** The user's next click, sent the moment the button's release has been handled, before the
    message loop goes on to anything else: so it comes while the message thread is still busy, as
    it is at start-up when the user answers the box and clicks on at once. */
struct ClickAtOnce : juce::MouseListener
{
    ClickAtOnce (juce::Component& c, juce::StringArray clickArguments)
        : target (c)
        , command ("xdotool")
    {
        command.addArray (clickArguments);
        target.addMouseListener (this, false);
    }
    ~ClickAtOnce() override { target.removeMouseListener (this); }

    void mouseUp (const juce::MouseEvent&) override
    {
        if (std::exchange (sent, true))
            return;
        juce::ChildProcess click;
        if (click.start (command))
            click.waitForProcessToFinish (20000);
    }

    juce::Component& target;
    juce::StringArray command;
    bool sent = false;
};

/** The synth's bundle in a folder of its own with no MySynth beside it, while this lives: the synth
    says so in a box as it starts. */
struct WithoutMySynth
{
    WithoutMySynth()
    {
        folder.createDirectory();
        PluginBundle::useBundleAt (folder.getChildFile ("Orvane.vst3"));
    }
    ~WithoutMySynth()
    {
        PluginBundle::useBundleAt ({});
        folder.deleteRecursively();
    }
    const juce::File folder = juce::File::createTempFile ("startup");
};

TEST (StartupBox, TheFirstClickAfterTheSynthsStartupBoxReachesTheWindowBelow)
{
    WithoutMySynth bundle;

    // Each run is a start of its own; the click was lost in only some of them.
    for (int run = 0; run < 8; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        auto processor = std::make_unique<PluginAudioProcessor> (IPlugin::Synth);
        HostParameter::addAllTo (*processor);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
        auto* box = shownBox();
        ASSERT_NE (box, nullptr) << "no box at start-up";
        juce::Component::SafePointer<juce::Component> boxLives (box);
        auto* ok = buttonOf (*box);
        ASSERT_NE (ok, nullptr);

        // The box is centred on the screen; the window lies below it, with the start page's
        // "EXAMPLES" tab under the box's middle.
        const juce::Point<int> examples (98, 104);
        const auto centre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
        auto frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded(),
                                                  centre - examples - juce::Point<int> (10, 7));
        auto* editor = dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        ASSERT_NE (editor, nullptr);
        auto& start = editor->getStartPage();
        ASSERT_TRUE (runUntil ([&] { return editor->hasStarted() && start.isShowing() && isPlaced (*frame); }));
        const auto examplesOnScreen = start.localPointToGlobal (examples);
        ASSERT_TRUE (box->getScreenBounds().contains (examplesOnScreen));

        SeenEvents onStart (start);
        {
            auto nextClick = at (frame->getLocalPoint (&start, examples), frame->getPeer());
            nextClick.addArray ({ "click", "1" });
            ClickAtOnce next (*ok, nextClick);
            click (*ok);
            ASSERT_TRUE (next.sent);
        }

        // The display hands on input in order: once the page has seen the pointer somewhere else,
        // the click before has reached it too, or it never will.
        moveTo (start, { 40, 60 }, onStart);
        EXPECT_EQ (onStart.downs, 1) << "the click went to the box that was answered";
        EXPECT_EQ (start.getCurrentTab(), 1);
        EXPECT_TRUE (runUntil ([&] { return boxLives == nullptr; }));
        // And the window shows it: the tab is lit.
        EXPECT_TRUE (runUntil (
            [&]
            {
                const auto shown = onScreen (start, juce::Rectangle<int> (examples.x, examples.y, 1, 1));
                return shown.isValid() && shown.getPixelAt (0, 0) == juce::Colour (0xff025e80);
            }));

        frame = nullptr;
        processor = nullptr;
        if (testing::Test::HasFailure())
            break;
    }
}
} // namespace
