/*
 * Checks the text, menu, file filter and sorting that the settings page and its studio host
 * produce, then drives the page itself. The plain tests call static functions and compare whole
 * strings or lists. The window tests put a real page, studio and project behind one host and act
 * on the page's controls. Most answers there arrive through the message loop, so a test acts, lets
 * the loop run until a condition holds, and only then compares.
 */
#include "window/settings/Settings.h"
#include "tests/studio/ProjectFixture.h"
#include "vorla/MiniPluginLayout.h"
#include "window/studio/StudioHost.h"

#include <gtest/gtest.h>

namespace
{
// The braces zero every member first, so a control differs from an empty one only in its type and
// value.
MiniPlugin::Control control (int type, float value)
{
    MiniPlugin::Control c{};
    c.type = type;
    c.value = value;
    return c;
}

TEST (SettingsTest, TheCopiedPresetHoldsEveryControlByItsType)
{
    auto table = std::make_unique<MiniPlugin::Parameters>();
    table->controls[0] = control (MiniPlugin::Dial, 0.5f);
    table->controls[1] = control (MiniPlugin::Toggle, 1.0f);
    table->controls[2] = control (MiniPlugin::Menu, 2.0f);
    table->count = 3;
    // The type picks the format: the dial's 0.5 is written with three decimals, while the toggle's
    // 1 and the menu's 2 are written as whole numbers.
    EXPECT_EQ (Settings::presetText (table.get()), "{ \"Copied Preset\", { 0.500, 1, 2 } },");

    table->controls[0] = control (MiniPlugin::Slider, 0.25f);
    // Just below 3 on purpose: the expected 3 shows that a menu's value is rounded, where cutting
    // off the fraction would give 2. The meter after it is written as 0 although it holds 0.7, so
    // its place in the list is kept but its reading is not.
    table->controls[1] = control (MiniPlugin::Menu, 2.995f);
    table->controls[2] = control (MiniPlugin::Meter, 0.7f);
    EXPECT_EQ (Settings::presetText (table.get()), "{ \"Copied Preset\", { 0.250, 3, 0 } },");

    // The three controls are still filled in; the count alone decides how many are written, and
    // zero leaves an empty pair of braces.
    table->count = 0;
    EXPECT_EQ (Settings::presetText (table.get()), "{ \"Copied Preset\", {  } },");

    // Every control is written, however long the text gets.
    for (int i = 0; i < MiniPlugin::maxControls; ++i)
        table->controls[i] = control (MiniPlugin::Dial, 0.125f);
    table->count = MiniPlugin::maxControls;
    const auto all = Settings::presetText (table.get());
    // One comma follows the name, maxControls - 1 stand between the values and one ends the text.
    // That makes maxControls + 1 commas and one more token than that, the last of them empty.
    EXPECT_EQ (juce::StringArray::fromTokens (all, ",", "").size(), MiniPlugin::maxControls + 2);
}

TEST (SettingsTest, OnlyOnePngFileIsAcceptedForTheBackground)
{
    EXPECT_TRUE (StudioHost::isInterestedInFileDrag ({ "/x/a.png" }));
    // The extension is compared with its case, so PNG in capitals is refused.
    EXPECT_FALSE (StudioHost::isInterestedInFileDrag ({ "/x/a.PNG" }));
    EXPECT_FALSE (StudioHost::isInterestedInFileDrag ({ "/x/a.png", "/x/b.png" }));
    EXPECT_FALSE (StudioHost::isInterestedInFileDrag ({ "/x/a.jpg" }));

    juce::StringArray names ({ "b10", "a/y", "b9", "a/x" });
    StudioHost::sortNaturally (names);
    // Digits count as numbers, so b9 comes before b10, where a plain comparison of characters
    // would put b10 first.
    EXPECT_EQ (names, juce::StringArray ({ "a/x", "a/y", "b9", "b10" }));
}

TEST (SettingsTest, TheMoreMenuOffersTwoItemsDrawnTwoPixelsLower)
{
    auto menu = Settings::moreMenu();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Number, text and state go into one string per item, so the single comparison below also
        // fixes the order and the count of the items.
        texts.add (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? " on" : " off"));
        EXPECT_EQ (item.topInset, 2) << item.text;
    }
    EXPECT_EQ (texts, juce::StringArray ({ "1 Open Plugin Folder on", "2 Export to WebAssembly off" }));
}

/** The page, the studio and the window's side of it joined as the window joins them, on screen. */
class SettingsWindowTest : public ProjectFixture
{
protected:
    // Stands where the window would: combo box and button callbacks go straight back to the page,
    // while slider changes are only noted down. The page needs its listeners at construction, so
    // the pointer back to it can be set only afterwards, and must be set before a box or button
    // reports anything.
    struct Listener : juce::ComboBox::Listener, juce::Button::Listener, juce::Slider::Listener
    {
        void comboBoxChanged (juce::ComboBox* b) override { page->comboBoxChanged (b); }
        void buttonClicked (juce::Button* b) override { page->buttonClicked (b); }
        void sliderValueChanged (juce::Slider* s) override { heard.add (s); }
        Settings* page = nullptr;
        juce::Array<juce::Slider*> heard;
    };

    /** Runs the message loop until the condition holds (the page and the studio answer through
        asynchronous notifications); false when it never did. */
    template <typename Condition>
    bool settlesTo (Condition condition)
    {
        // At most 4000 turns of 5 ms, about 20 s; a condition that holds already runs no turn at
        // all.
        for (int i = 0; i < 4000 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        // Asked once more after the loop, so a condition has to give the same answer when it is
        // called again.
        return condition();
    }

    std::unique_ptr<MiniPlugin::Parameters> shown = std::make_unique<MiniPlugin::Parameters>();
    PluginAudioProcessor processor{ IPlugin::Effect };
    juce::Component window;
    // Declared last because it is built from the processor and the window, and members are made in
    // the order of their declaration. Its last callback hands out the table above, which the
    // fixture keeps owning.
    StudioHost host{ processor, window, [] (MiniPlugin::Parameters*) {}, [this] { return shown.get(); } };
};

TEST_F (SettingsWindowTest, ThePlusButtonCreatesAProjectThatIsListedSelectedAndOpened)
{
    write ("a/x.k", "class x : public Stereo::Effect {};\n");
    write ("a/y.k", "class y : public Stereo::Effect {};\n");
    write ("b.k", "class b : public Stereo::Effect {};\n");
    // Set before the list is filled: the name has no folder, yet the entry to be selected is a/y.
    processor.pluginName = "y";

    Code::Template<5> project (IPlugin::Effect, nullptr);
    Code::Component studio (IPlugin::Effect, project, &host);
    Listener listener;
    Settings page (host, &listener, &listener);
    listener.page = &page;
    // All three have to exist by now, and nothing on the page is triggered before they are joined.
    host.join (&studio, &project, &page);

    // Hides the fixture's member of the same name, which is the one the host was given. Being
    // declared after the page and the studio, it goes before them.
    juce::Component window;
    window.setSize (900, 300);
    page.setBounds (0, 0, 230, 300);
    studio.setBounds (240, 0, 660, 300);
    window.addAndMakeVisible (page);
    window.addAndMakeVisible (studio);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);

    host.updatePluginList();
    // Waits for the project and its tab together, since the name alone could be there before the
    // studio shows the file.
    EXPECT_TRUE (settlesTo ([&] { return project.name == "y" && studio.getTabs().getTabNames().size() == 1; }));
    EXPECT_EQ (page.projectBox.getItemPath (page.projectBox.getSelectedId()), "a/y");
    EXPECT_EQ (project.name, "y"); // the selection loaded the project
    EXPECT_EQ (studio.getTabs().getTabNames(), juce::StringArray ({ "y.k" }));

    // Answers in the user's place with a name and a number, so the plus button can run through to
    // the new project.
    studio.askForNewProject = [] { return std::pair<juce::String, int> ("Echo", 2); };
    // The click is only posted here; it takes effect once the loop below runs.
    page.plus.triggerClick();
    EXPECT_TRUE (settlesTo ([&] { return project.name == "Echo" && page.projectBox.getText() == "Echo"; }));
    EXPECT_TRUE (src().getChildFile ("Echo.cpp").existsAsFile());
    EXPECT_EQ (page.projectBox.getText(), "Echo");
    EXPECT_EQ (project.name, "Echo");
    EXPECT_EQ (studio.getTabs().getTabNames(), juce::StringArray ({ "Echo.cpp", ".h" }));
    EXPECT_EQ (page.languageBox.getSelectedId(), 1); // the C++ view

    // Item ids start at 1 because a combo box keeps 0 for no selection, so id 5 stands for level
    // 4. The synchronous notification lets the next lines compare at once, without the loop.
    page.optimisationBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (project.optimisation, 4);
    EXPECT_EQ (studio.getStatusBar().getText(), "NB: Plugin must be rebuilt to apply optimisation change.");

    // A picture is written only when the variable names a folder; otherwise the test leaves none
    // behind.
    if (auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {}); dir.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (dir).getChildFile ("settings-and-studio.png"));
        // An output stream on an existing file starts at its end, so without going back and
        // cutting it the new picture would be appended to the old one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (window.createComponentSnapshot (window.getLocalBounds()), out);
    }
}

TEST_F (SettingsWindowTest, TheLoadMeterShowsThePercentageAndTellsTheWindowLater)
{
    Code::Template<5> project (IPlugin::Effect, nullptr);
    Code::Component studio (IPlugin::Effect, project, &host);
    Listener listener;
    Settings page (host, &listener, &listener, &listener);
    listener.page = &page;

    EXPECT_EQ (page.cpu.getTextFromValue (page.cpu.getValue()), "0.0%");
    page.showLoad (12.34);
    // The slider keeps the full 12.34; only its text is cut to one decimal.
    EXPECT_EQ (page.cpu.getValue(), 12.34);
    EXPECT_EQ (page.cpu.getTextFromValue (page.cpu.getValue()), "12.3%");
    // No message has been dispatched since showLoad, so a listener called by now would have been
    // called from inside it.
    EXPECT_TRUE (listener.heard.isEmpty()); // not from inside the timer's own tick

    EXPECT_TRUE (settlesTo ([&] { return !listener.heard.isEmpty(); }));
    EXPECT_EQ (listener.heard, juce::Array<juce::Slider*> ({ &page.cpu }));

    // The same load again is no change and tells nobody.
    listener.heard.clear();
    page.showLoad (12.34);
    // A message posted after it runs after any notification it made.
    bool posted = false;
    juce::MessageManager::callAsync ([&] { posted = true; });
    EXPECT_TRUE (settlesTo ([&] { return posted; }));
    EXPECT_TRUE (listener.heard.isEmpty());
}
} // namespace
