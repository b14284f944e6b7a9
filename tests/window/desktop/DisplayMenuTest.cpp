#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/framework-extensions/OfferedFamily.h"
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

/** While a display's menu runs its own loop, hands the menu's window to `catchFrom` on each tick
    once it shows, until that returns true, and then closes the menu again. */
struct MenuCatcher : juce::Timer
{
    MenuCatcher (juce::Component& owner, std::function<bool (juce::Component& menu)> catchFromMenu)
        : frame (owner)
        , catchFrom (std::move (catchFromMenu))
    {
    }

    void timerCallback() override
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* c = juce::Desktop::getInstance().getComponent (i);
                c != &frame && c->isShowing() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr
                && dynamic_cast<juce::AlertWindow*> (c) == nullptr && c->getNumChildComponents() >= 3)
            {
                if (catchFrom (*c))
                {
                    caught = true;
                    stopTimer();
                    juce::PopupMenu::dismissAllActiveMenus();
                }
                return;
            }
    }

    juce::Component& frame;
    std::function<bool (juce::Component&)> catchFrom;
    bool caught = false;
};

/** A right click on the scope of a window whose scope shows: its menu runs until the catcher has
    what it wants, and closes then. */
void openScopeMenu (PluginAudioProcessorEditor& editor, MenuCatcher& catcher)
{
    auto* scope = editor.getDisplays().oscilloscope;
    SeenEvents onScope (*scope);
    moveTo (*scope, scope->getLocalBounds().getCentre(), onScope);
    catcher.startTimer (20);
    xdotool ({ "click", "3" });
    ASSERT_TRUE (runUntil ([&] { return catcher.caught; }));
}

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

        juce::Image picture;
        MenuCatcher catcher (*older.frame,
                             [&] (juce::Component& menu)
                             {
                                 picture = menu.createComponentSnapshot (menu.getLocalBounds());
                                 return true;
                             });
        openScopeMenu (editor, catcher);

        // Its rows carry their labels in white on the dark menu; none is drawn in black.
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

/** How much darker than the dark menu's grey (40) a picture's pixels are, all told: the header's
    text is 20 on it, so this is the amount of ink in a header, antialiased edges included. */
int ink (const juce::Image& picture)
{
    int sum = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            sum += std::max (0, 0x40 - (int) picture.getPixelAt (x, y).getRed());
    return sum;
}

juce::Component* findNamed (juce::Component& c, const juce::String& name)
{
    if (c.getName() == name)
        return &c;
    for (auto* child : c.getChildren())
        if (auto* found = findNamed (*child, name))
            return found;
    return nullptr;
}

TEST (DisplayMenu, TheSectionHeaderShowsInBoldArialOrTheFamilyWithItsMetrics)
{
    const auto family = familyOfferedFor ("Arial:bold");
    ASSERT_TRUE (family.isNotEmpty()) << "fc-match offers nothing for Arial";
    // Without a family that has a bold face of its own the header cannot be bold.
    ASSERT_TRUE (juce::Font::findAllTypefaceStyles (family).contains ("Bold")) << family;

    const auto folder = juce::File::createTempFile ("menus");
    folder.createDirectory();
    PluginBundle::useBundleAt (folder.getChildFile ("Tuvane.vst3"));
    {
        OpenWindow window;
        ASSERT_NE (window.editor, nullptr);
        auto& editor = *window.editor;
        ASSERT_TRUE (runUntil ([&] { return editor.hasStarted(); }));
        editor.setSize (640, 310);
        editor.getTabs().setCurrentTabIndex (0);
        ASSERT_TRUE (runUntil ([&] { return editor.getDisplays().oscilloscope->isShowing(); }));

        // The header's row as the screen shows it, once the menu's window stands where it is drawn
        // and its row is painted there (the dark grey fills most of it).
        juce::Image shown;
        MenuCatcher catcher (*window.frame,
                             [&] (juce::Component& menu)
                             {
                                 auto* header = findNamed (menu, "OSCILLOSCOPE");
                                 if (header == nullptr || !isPlaced (menu))
                                     return false;
                                 shown = onScreen (*header);
                                 int background = 0;
                                 for (int y = 0; y < shown.getHeight(); ++y)
                                     for (int x = 0; x < shown.getWidth(); ++x)
                                         background += shown.getPixelAt (x, y) == juce::Colour (0xff404040) ? 1 : 0;
                                 return background > shown.getWidth() * shown.getHeight() / 2;
                             });
        openScopeMenu (editor, catcher);
        ASSERT_TRUE (shown.isValid());

        // The same text in the regular face of that family, laid out as the header is.
        auto drawn = [&] (juce::Font font)
        {
            juce::Image picture (juce::Image::RGB, shown.getWidth(), shown.getHeight(), true);
            juce::Graphics g (picture);
            g.fillAll (juce::Colour (0xff404040));
            g.setFont (font);
            g.setColour (juce::Colour (0xff202020));
            g.drawFittedText ("OSCILLOSCOPE", 3, 2, picture.getWidth() - 16, picture.getHeight() - 2,
                              juce::Justification::centredLeft, 1);
            return picture;
        };
        const auto regular = ink (drawn (juce::Font (family, 12.0f, juce::Font::plain)));
        const auto bold = ink (drawn (juce::Font (family, 12.0f, juce::Font::bold)));
        ASSERT_GT (bold, regular * 5 / 4) << "the family's bold face is hardly heavier than its regular one";

        // Bold strokes carry clearly more ink than regular ones: the header is the bold face.
        EXPECT_GT (ink (shown), (regular + bold) / 2)
            << "header " << ink (shown) << ", " << family << " regular " << regular << ", bold " << bold;
    }
    PluginBundle::useBundleAt ({});
    folder.deleteRecursively();
}
} // namespace
