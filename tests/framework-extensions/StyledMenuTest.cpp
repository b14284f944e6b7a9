/*
 * Shows real popup menus and a combo box drop-down, and checks both the item data and what is
 * drawn for attributed labels, right-hand text, insets and disabled sub-menus. RecordingLook
 * serves as the look and feel: painting a row calls its drawPopupMenuItem, which notes the row, so
 * rows is filled only once something has been painted. Shown opens a menu and paints it through
 * snapshot in its constructor, then closes it in its destructor. The look has to outlive the menus
 * that use it, so tests declare it first.
 */
#include "tests/framework-extensions/Snapshot.h"
#include "tests/framework-extensions/Wait.h"

#include <gtest/gtest.h>

namespace
{
/** Records every styled row it is asked to draw, and draws it the default way. */
struct RecordingLook : public juce::LookAndFeel_V4
{
    struct Row
    {
        juce::Rectangle<int> area;
        juce::String label, rightHandText;
        bool active;
    };

    RecordingLook()
    {
        // White and red differ from the black of plain labels, so pixel counts show which colour
        // was used.
        setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white);
        setColour (juce::PopupMenu::textColourId, juce::Colours::red);
    }

    using juce::LookAndFeel_V4::drawPopupMenuItem;

    // Only the AttributedString overload is overridden; the using line keeps the other overloads
    // from being hidden. The call below names LookAndFeel_V2 explicitly, so it draws there rather
    // than coming back here.
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::AttributedString& label,
                            const juce::String& rightHandText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override
    {
        rows.push_back ({ area, label.getText(), rightHandText, isActive });
        juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                 label, rightHandText, icon, textColour);
    }

    void getIdealPopupMenuItemSize (const juce::String&, bool isSeparator, int, int& width, int& height) override
    {
        width = 200;
        height = isSeparator ? 6 : 20;
    }

    // Returns the first match, or null if no such row was painted. The pointer leads into rows and
    // may dangle once another row is recorded.
    const Row* find (const juce::String& label) const
    {
        for (auto& r : rows)
            if (r.label == label)
                return &r;
        return nullptr;
    }

    std::vector<Row> rows;
};

std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    // next has to succeed before getItem may be read. The iterator stays on the top level, so the
    // items of sub-menus are not listed.
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        items.push_back (i.getItem());
    return items;
}

/** Shows the menu, waits for its window and paints it once; closes it again when done. */
struct Shown
{
    Shown (juce::PopupMenu& m, RecordingLook& look, const juce::String& name = {})
        : menu (m)
    {
        menu.setLookAndFeel (&look);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 10, 10 }));
        // Null for a menu without items, so tests assert on window before they use the image.
        window = menu.window.get();
        if (window != nullptr)
            image = snapshot (*window, name);
    }

    ~Shown()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissal need not finish at once; waiting keeps the window from outliving the menu or
        // showing up in the next test.
        waitUntil ([this] { return menu.window == nullptr; });
    }

    juce::PopupMenu& menu;
    juce::Component* window = nullptr;
    juce::Image image;
};

TEST (StyledMenu, PlainItemsHoldOneBlackRunInTheDefaultFont)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Plain");
    menu.addSectionHeader ("HEADER");
    menu.addSubMenu ("Sub", juce::PopupMenu());

    for (auto& item : itemsOf (menu))
    {
        auto label = item.getAttributedText();
        EXPECT_EQ (label.getText(), item.text);
        ASSERT_EQ (label.getNumAttributes(), 1) << item.text;
        EXPECT_EQ (label.getAttribute (0).range, juce::Range<int> (0, item.text.length()));
        EXPECT_EQ (label.getAttribute (0).colour, juce::Colour (0xff000000));
        EXPECT_EQ (label.getAttribute (0).font, juce::Font());
    }
}

TEST (StyledMenu, PlainLabelsPaintBlackWhateverTheLooksTextColour)
{
    RecordingLook look;
    juce::PopupMenu menu;
    menu.addItem (1, "MMMMMMMM");

    Shown shown (menu, look);
    ASSERT_NE (shown.window, nullptr);
    ASSERT_NE (look.find ("MMMMMMMM"), nullptr);

    auto area = look.find ("MMMMMMMM")->area;
    EXPECT_GT (countPixels (shown.image, area, isDark), 20) << "the label is drawn in black";
    EXPECT_EQ (countPixels (shown.image, area, isReddish), 0) << "not in the look's text colour";
}

TEST (StyledMenu, StyledLabelsKeepTheirRunsAndInsetLowersTheRow)
{
    RecordingLook look;
    juce::PopupMenu menu;

    juce::AttributedString styled;
    styled.append ("red", juce::Font (14.0f), juce::Colours::red);
    styled.append ("blue", juce::Font (14.0f, juce::Font::bold), juce::Colours::blue);
    menu.addItem (1, styled, "right", true, false);

    juce::PopupMenu::Item inset ("Inset");
    inset.itemID = 2;
    inset.topInset = 2;
    menu.addItem (inset);

    juce::PopupMenu::Item deep ("Deep");
    deep.itemID = 3;
    deep.topInset = 30;
    menu.addItem (deep);

    auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].getAttributedText().getNumAttributes(), 2);
    EXPECT_EQ (items[0].text, "redblue") << "plain text for lookups is the label's characters";
    EXPECT_EQ (items[0].shortcutKeyDescription, "right");

    Shown shown (menu, look, "styled-menu");
    ASSERT_NE (look.find ("redblue"), nullptr);
    const auto& row = *look.find ("redblue");
    EXPECT_EQ (row.rightHandText, "right");
    // Recorded areas are relative to their row, not to the window, so counting their pixels in the
    // window image suits only a first item like this one.
    EXPECT_GT (countPixels (shown.image, row.area, isReddish), 0);
    EXPECT_GT (countPixels (shown.image, row.area, isBluish), 0);

    ASSERT_NE (look.find ("Inset"), nullptr);
    // Rows are 20 px high, so an inset of 2 leaves y 2 and height 18, while the 30 of "Deep" uses
    // up the whole row. The width is compared with itself, so only position and height are tested.
    EXPECT_EQ (look.find ("Inset")->area, juce::Rectangle<int> (0, 2, look.find ("Inset")->area.getWidth(), 18));
    ASSERT_NE (look.find ("Deep"), nullptr);
    EXPECT_TRUE (look.find ("Deep")->area.isEmpty()) << "an inset beyond the row leaves nothing";
}

TEST (StyledMenu, WindowOfTheLatestShowing)
{
    RecordingLook look;
    juce::PopupMenu menu;
    EXPECT_EQ (menu.window, nullptr) << "before any showing";

    juce::PopupMenu empty;
    empty.showMenuAsync ({});
    EXPECT_EQ (empty.window, nullptr) << "a menu without items makes no window";

    menu.addItem (1, "One");
    {
        Shown shown (menu, look);
        ASSERT_NE (shown.window, nullptr) << "there as soon as showMenuAsync returns";
        EXPECT_TRUE (shown.window->isOnDesktop());
    }
    EXPECT_EQ (menu.window, nullptr) << "null once the window has gone";
}

TEST (StyledMenu, SubMenuOfSeparatorsOnlyIsDisabled)
{
    juce::PopupMenu separators;
    separators.addSeparator();
    juce::PopupMenu real;
    real.addItem (9, "Nine");

    juce::AttributedString name ("Styled");
    juce::PopupMenu menu;
    menu.addSubMenu (name, juce::PopupMenu(), true);
    menu.addSubMenu (name, separators, true);
    menu.addSubMenu (name, real, true);
    menu.addSubMenu (name, juce::PopupMenu(), true, nullptr, false, 5);
    menu.addSubMenu (name, real, false);

    auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 5u);
    // In order: an empty sub-menu and one of separators only are disabled; one with a real item is
    // enabled; an empty one is enabled too when it has an item id, here 5; a filled one stays
    // disabled when added as inactive.
    const bool expected[] = { false, false, true, true, false };

    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].isEnabled, expected[i]) << i;
        EXPECT_EQ (items[i].text, "Styled");
        EXPECT_NE (items[i].subMenu, nullptr);
    }
}

TEST (CaptionedComboBox, AddsTextWithCaptionShownAtTheRight)
{
    RecordingLook look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setBounds (0, 0, 200, 24);
    box.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    box.setVisible (true);

    // An empty text or an id of 0 adds nothing. Id 0 is what ComboBox reports when nothing is
    // selected.
    box.addItem ("", "nothing", 1);
    box.addItem ("Zero id", "nothing", 0);
    EXPECT_EQ (box.getNumItems(), 0);

    box.addItem ("Plain", 1);
    box.addItem ("-O2", "fast", 3);
    ASSERT_EQ (box.getNumItems(), 2);
    box.setSelectedId (3, juce::dontSendNotification);
    EXPECT_EQ (box.getText(), "-O2");

    box.showPopup();
    auto& desktop = juce::Desktop::getInstance();
    // The box itself is one desktop component, so the drop-down makes two. The count holds only if
    // earlier tests have closed their windows.
    ASSERT_TRUE (waitUntil ([&] { return desktop.getNumComponents() == 2; })) << "the drop-down opens";

    // Painting the drop-down is what fills look.rows; the box itself is left out.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != &box)
            snapshot (*c, "captioned-combo-box");

    ASSERT_NE (look.find ("-O2"), nullptr);
    EXPECT_EQ (look.find ("-O2")->rightHandText, "fast");
    EXPECT_TRUE (look.find ("-O2")->active);
    ASSERT_NE (look.find ("Plain"), nullptr);
    EXPECT_EQ (look.find ("Plain")->rightHandText, "");

    juce::PopupMenu::dismissAllActiveMenus();
    // Waits for the drop-down to go before the box leaves the desktop and lets go of its look.
    waitUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 1; });
    box.removeFromDesktop();
    box.setLookAndFeel (nullptr);
}
} // namespace
