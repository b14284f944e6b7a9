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

/** A temporary folder that the processors made meanwhile take for the one holding their bundle. */
struct BundleFolder
{
    BundleFolder()
    {
        folder.createDirectory();
        PluginBundle::useBundleAt (folder.getChildFile ("Tuvane.vst3"));
    }
    ~BundleFolder()
    {
        PluginBundle::useBundleAt ({});
        folder.deleteRecursively();
    }
    const juce::File folder = juce::File::createTempFile ("menus");
};

/** The window open in a host frame, at a size that shows its tabs, with the given tab in front. */
void showTab (OpenWindow& window, int tab)
{
    ASSERT_NE (window.editor, nullptr);
    ASSERT_TRUE (runUntil ([&] { return window.editor->hasStarted(); }));
    window.editor->setSize (640, 310);
    window.editor->getTabs().setCurrentTabIndex (tab);
}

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

    const BundleFolder bundle;
    {
        OpenWindow window;
        showTab (window, 0);
        auto& editor = *window.editor;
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
}
} // namespace

namespace
{
/** The contrast ratio of two colours as readers of text judge it: 1 for the same colour, 21 for
    black on white. */
double contrast (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 v)
        {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** The strongest contrast between the commonest colour of a band of a picture and any other pixel
    of it: the text of a row against the row's ground. */
double rowContrast (const juce::Image& picture, juce::Rectangle<int> band)
{
    std::map<juce::uint32, int> counts;
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            ++counts[picture.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return 1.0;
    const juce::Colour ground (
        std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b) { return a.second < b.second; })->first);
    double most = 1.0;
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            most = std::max (most, contrast (picture.getPixelAt (x, y), ground));
    return most;
}

TEST (SettingsMenu, TheMoreMenuCanBeReadOnTheScreen)
{
    const BundleFolder bundle;
    {
        OpenWindow window;
        showTab (window, 3);
        auto& editor = *window.editor;
        auto* more = findNamed (editor, "...");
        ASSERT_NE (more, nullptr);
        ASSERT_TRUE (runUntil (
            [&]
            {
                closeMessageBoxes();
                return more->isShowing() && juce::Desktop::getInstance().getNumComponents() == 1;
            }));

        // "..." opens its menu; the screen shows it once its window stands where it is drawn.
        click (*more);
        juce::Component* menu = nullptr;
        juce::Image shown;
        ASSERT_TRUE (runUntil (
            [&]
            {
                for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0 && menu == nullptr;)
                    if (auto* c = juce::Desktop::getInstance().getComponent (i);
                        c != window.frame.get() && c->isShowing() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr)
                        menu = c;
                if (menu == nullptr || !isPlaced (*menu))
                    return false;
                menu->getPeer()->performAnyPendingRepaintsNow();
                shown = onScreen (*menu);
                return shown.isValid();
            }))
            << "the menu never showed";

        // Each row holds one item, "Open Plugin Folder" and "Export to WebAssembly", whose labels
        // are drawn black, enabled or not; each reads clearly against its row's ground, the first
        // lit under the pointer (4.5 is the least contrast that small text wants).
        // Inside the menu's frame, which is no text.
        const auto inside = shown.getBounds().reduced (4);
        EXPECT_GE (rowContrast (shown, inside.withHeight (inside.getHeight() / 2)), 4.5);
        EXPECT_GE (rowContrast (shown, inside.withTrimmedTop (inside.getHeight() / 2)), 4.5);
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (runUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == 1; }));
    }
}
} // namespace
