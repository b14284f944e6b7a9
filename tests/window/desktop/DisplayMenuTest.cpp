#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Desktop;

/** One plug-in window in a host frame, opened wide enough for its display tabs to show. */
struct OpenWindow
{
    OpenWindow()
    {
        processor = std::make_unique<PluginAudioProcessor> (IPlugin::Effect);
        HostParameter::addAllTo (*processor);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded());
        editor = dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
    }

    ~OpenWindow()
    {
        frame = nullptr;
        processor = nullptr;
    }

    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
    PluginAudioProcessorEditor* editor = nullptr;
};

/** While a display's menu runs its own loop, takes a picture of the menu's window once it shows
    and closes the menu again. */
struct MenuCatcher : juce::Timer
{
    explicit MenuCatcher (juce::Component& owner)
        : frame (owner)
    {
        startTimer (20);
    }

    void timerCallback() override
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* c = juce::Desktop::getInstance().getComponent (i);
                c != &frame && c->isShowing() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr
                && dynamic_cast<juce::AlertWindow*> (c) == nullptr && c->getNumChildComponents() >= 3)
            {
                picture = c->createComponentSnapshot (c->getLocalBounds());
                stopTimer();
                juce::PopupMenu::dismissAllActiveMenus();
                return;
            }
    }

    juce::Component& frame;
    juce::Image picture;
};

TEST (DisplayMenu, ShowsInTheLookOfAWindowWhoseDisplaysOutliveANewerWindow)
{
    const auto folder = juce::File::createTempFile ("menus");
    folder.createDirectory();
    PluginBundle::useBundleAt (folder.getChildFile ("Tuvane.vst3"));
    {
        OpenWindow older;
        ASSERT_NE (older.editor, nullptr);
        {
            // The newer window's displays are the most recently built; then that window goes.
            OpenWindow newer;
            ASSERT_TRUE (runUntil (
                [&]
                {
                    closeMessageBoxes();
                    return older.editor->hasStarted() && newer.editor->hasStarted();
                }));
        }

        auto& editor = *older.editor;
        editor.setSize (640, 310);
        editor.getTabs().setCurrentTabIndex (0);
        auto* scope = editor.getDisplays().oscilloscope;
        ASSERT_TRUE (runUntil (
            [&]
            {
                closeMessageBoxes();
                return scope->isShowing() && juce::Desktop::getInstance().getNumComponents() == 1;
            }));

        // A right click on the scope opens its menu, which runs until the catcher closes it.
        SeenEvents onScope (*scope);
        moveTo (*scope, scope->getLocalBounds().getCentre(), onScope);
        MenuCatcher catcher (*older.frame);
        xdotool ({ "click", "3" });
        ASSERT_TRUE (runUntil ([&] { return catcher.picture.isValid(); }));

        // Its rows carry their labels in white on the dark menu; none is drawn in black.
        const auto& picture = catcher.picture;
        int white = 0, black = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto c = picture.getPixelAt (x, y);
                white += c.getBrightness() > 0.9f ? 1 : 0;
                black += c.getBrightness() < 0.05f ? 1 : 0;
            }
        EXPECT_GT (white, 40);
        EXPECT_EQ (black, 0);
    }
    PluginBundle::useBundleAt ({});
    folder.deleteRecursively();
}
} // namespace
