#include "displays/AudioOscilloscope.h"
#include "displays/DisplayFeed.h"
#include "displays/GraphicalComponentLookAndFeel.h"
#include "displays/PopupString.h"
#include "displays/Sonogram.h"
#include "displays/Spectroscope.h"
#include "tests/displays/Signals.h"

#include <gtest/gtest.h>

using drow::DisplayFeed;
using drow::GraphicalComponent;

TEST (PopupString, LabelsNeverReachTheLookOfADisplayThatIsGone)
{
    auto older = std::make_unique<drow::Spectroscope> (12);
    auto newer = std::make_unique<drow::Sonogram> (12);
    EXPECT_EQ (GraphicalComponent::PopupString::lf.get(), &newer->getDisplayLook());

    // The newest display goes while the older one still shows its menu.
    newer.reset();
    EXPECT_EQ (GraphicalComponent::PopupString::lf.get(), nullptr);
    const GraphicalComponent::PopupString label ("Linear");
    ASSERT_EQ (label.getNumAttributes(), 1);
    EXPECT_EQ (label.getAttribute (0).font, older->getDisplayLook().getPopupMenuFont());
    EXPECT_EQ (label.getAttribute (0).colour, juce::Colours::white);

    // Drawing a menu row of the older display works on its own look.
    juce::Image row (juce::Image::RGB, 200, 20, true);
    juce::Graphics g (row);
    older->getDisplayLook().drawPopupMenuItem (g, row.getBounds(), false, true, false, true, false, "Linear", {},
                                               nullptr, nullptr);
    EXPECT_GT (Signals::countWhere (row, Signals::isWhite), 10);
    // The label starts 25 px in (a row 20 high has a left column of 25 px), at the top.
    EXPECT_EQ (GraphicalComponent::LookAndFeel::leftColumnWidth (row.getBounds()), 25);
    for (int y = 0; y < 20; ++y)
        for (int x = 22; x < 25; ++x)
            EXPECT_FALSE (Signals::isWhite (row.getPixelAt (x, y))) << x << "," << y;
}

namespace
{
/** Shows a menu in a display's look as a right-click does, and reads back each of its rows as the
    menu painted it. */
struct ShownMenu
{
    struct Row
    {
        juce::String text;
        bool hasSubMenu;
        juce::Image image;
    };

    ShownMenu (juce::PopupMenu m, GraphicalComponent::LookAndFeel& look)
        : menu (std::move (m))
    {
        menu.setLookAndFeel (&look);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 10, 10 }));
        auto* window = menu.window.get();
        if (window == nullptr)
            return;
        // The window's children are its rows, in the order of the menu's items.
        const auto picture = window->createComponentSnapshot (window->getLocalBounds());
        int child = 0;
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next() && child < window->getNumChildComponents(); ++child)
        {
            auto* row = window->getChildComponent (child);
            const auto& item = i.getItem();
            rows.push_back ({ item.text, item.subMenu != nullptr, picture.getClippedImage (row->getBounds()) });
        }
    }

    ~ShownMenu()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        for (int i = 0; i < 4000 && menu.window != nullptr; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    juce::PopupMenu menu;
    std::vector<Row> rows;
};

/** The leftmost and rightmost columns of an image that hold a matching pixel; empty when none. */
juce::Range<int> extentWhere (const juce::Image& image, const std::function<bool (juce::Colour)>& match, int startX,
                              int endX)
{
    int first = -1, last = -1;
    for (int x = startX; x < juce::jmin (endX, image.getWidth()); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (match (image.getPixelAt (x, y)))
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
} // namespace

TEST (DisplayMenus, EveryRowShowsItsWholeLabelInWhiteOnOneLine)
{
    drow::AudioOscilloscope scope;
    drow::Spectroscope spectrum (12);
    drow::Sonogram sonogram (12);
    const auto font = GraphicalComponent::LookAndFeel::menuFont();

    for (auto* display : std::initializer_list<GraphicalComponent*>{ &scope, &spectrum, &sonogram })
    {
        // The menu and each of its sub-menus, as the menu window shows them.
        const auto top = display->createMenu();
        std::vector<juce::PopupMenu> menus{ top };
        for (juce::PopupMenu::MenuItemIterator i (top); i.next();)
            if (i.getItem().subMenu != nullptr)
                menus.push_back (*i.getItem().subMenu);

        int rowsSeen = 0;
        for (auto& menu : menus)
        {
            ShownMenu shown (menu, display->getDisplayLook());
            ASSERT_FALSE (shown.rows.empty());
            for (const auto& row : shown.rows)
            {
                if (row.text.isEmpty() || row.image.getHeight() < 12)
                    continue; // a separator
                SCOPED_TRACE (row.text);
                const bool header = row.text.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
                if (header)
                    continue;
                ++rowsSeen;
                // The arrow of a sub-menu lies in the last few pixels; the label ends before it.
                const int labelEnd = row.image.getWidth() - (row.hasSubMenu ? 9 : 0);
                // The label starts after the column of the tick.
                const int left = GraphicalComponent::LookAndFeel::leftColumnWidth (row.image.getBounds());
                const auto white = extentWhere (row.image, Signals::isWhite, left, labelEnd);
                EXPECT_LE (white.getStart(), left + 2);
                // A label cut at a word and wrapped into a second line would end well short of the
                // text drawn in one line.
                juce::Image line (juce::Image::RGB, 400, 20, true);
                {
                    juce::Graphics g (line);
                    g.setColour (juce::Colours::white);
                    g.setFont (font);
                    g.drawSingleLineText (row.text, 0, 14);
                }
                EXPECT_GE (white.getLength(), extentWhere (line, Signals::isWhite, 0, 400).getLength() - 1);
                EXPECT_EQ (Signals::countWhere (row.image, Signals::isBlack), 0) << "no text in black";
            }
        }
        EXPECT_GE (rowsSeen, 9);
    }
}

namespace
{
/** The three displays and a block as the audio thread hands it over. */
struct Feed : testing::Test
{
    drow::AudioOscilloscope scope;
    drow::Spectroscope spectrum{ 12 };
    drow::Sonogram sonogram{ 12 };
    DisplayFeed::Displays all{ &scope, &spectrum, &sonogram };
    juce::AudioBuffer<float> block{ 2, 512 };

    void SetUp() override
    {
        scope.setSize (300, 150);
        scope.timerCallback();
        spectrum.setSize (300, 150);
        sonogram.setSize (300, 150);
        block.clear();
        for (int i = 0; i < 512; ++i)
            block.setSample (0, i, std::sin ((float) i * 0.3f));
    }
};
} // namespace

TEST_F (Feed, ExactlyOneDisplayTakesTheBlock)
{
    struct Case
    {
        int flags;
        bool scope;
        int spectrumSamples, sonogramSamples;
    };
    const Case cases[] = {
        { 1 | 2 | 4, true, 0, 0 },  // scope and spectrum bits: only the scope
        { 2 | 4 | 8, false, 0, 0 }, // feed off
        { 1 | 4, false, 512, 0 },   { 1 | 8, false, 0, 512 }, { 17, false, 0, 0 }, // the Settings tab
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.flags);
        drow::AudioOscilloscope freshScope;
        freshScope.setSize (300, 150);
        freshScope.timerCallback();
        freshScope.latch = drow::AudioOscilloscope::latchOff;
        drow::Spectroscope freshSpectrum (12);
        drow::Sonogram freshSonogram (12);
        const DisplayFeed::Displays displays{ &freshScope, &freshSpectrum, &freshSonogram };
        for (int i = 0; i < 3; ++i)
            DisplayFeed::feed (c.flags, displays, block, nullptr, 0, 48000.0f);
        freshScope.timerCallback();
        EXPECT_EQ (Signals::countWhere (freshScope.getFrontImage(), Signals::isWhite) > 0, c.scope);
        EXPECT_EQ (freshSpectrum.getNumSamplesReady(), c.spectrumSamples * 3);
        EXPECT_EQ (freshSonogram.getNumSamplesReady(), c.sonogramSamples * 3);
        if (c.spectrumSamples > 0)
        {
            EXPECT_FLOAT_EQ (freshSpectrum.getSampleRate(), 48000.0f);
        }
    }
}

TEST_F (Feed, TheSpectralDisplaysTakeAtMostTheBlockOfDebugSamples)
{
    std::vector<float> debug (2048, 0.25f);
    DisplayFeed::feed (1 | 4, all, block, debug.data(), 2048, 44100.0f);
    EXPECT_EQ (spectrum.getNumSamplesReady(), 512);
}

TEST_F (Feed, TheTimerTickRewritesTheWordAndProcessesTheVisibleSpectralDisplay)
{
    EXPECT_EQ (DisplayFeed::tick (1 | 2, 3, all), 17);
    EXPECT_EQ (DisplayFeed::tick (2, 1, all), 2); // feed off: the word stays

    for (int i = 0; i < 3; ++i)
        DisplayFeed::feed (1 | 4, all, block, nullptr, 0, 44100.0f);
    EXPECT_EQ (spectrum.getNumSamplesReady(), 1536);
    EXPECT_EQ (DisplayFeed::tick (1 | 2, 1, all), 1 | 4);
    EXPECT_EQ (spectrum.getNumSamplesReady(), 512); // one block transformed, the rest kept
    EXPECT_GT (Signals::countWhere (spectrum.getImage(), Signals::isWhite), 0);
}

namespace
{
/** Shows the base's sample block, which only a time-slice driver reads. */
struct HeldSamples : drow::AudioOscilloscope
{
    float at (int i) const { return samples[i]; }
};
} // namespace

TEST (DisplayBase, SeveralChannelsKeepTheValueOfLargestMagnitude)
{
    HeldSamples display;
    float a[] = { 0.2f, 0.5f, 0.0f }, b[] = { -0.5f, -0.5f, 0.0f }, c[] = { 0.1f, -0.5f, 0.0f };
    float* two[] = { a, b };
    display.copySamples (two, 3, 2);
    EXPECT_EQ (display.getNumSamplesHeld(), 3);
    EXPECT_EQ (display.at (0), -0.5f);
    EXPECT_EQ (display.at (1), -0.5f); // with two channels the second wins a tie

    float* three[] = { a, b, c };
    display.copySamples (three, 2, 3);
    EXPECT_EQ (display.getNumSamplesHeld(), 2);
    EXPECT_EQ (display.at (1), 0.5f); // with more, the earlier channel wins

    display.copySamples (a, 1);
    EXPECT_EQ (display.getNumSamplesHeld(), 1);
    EXPECT_EQ (display.at (0), 0.2f);
}
