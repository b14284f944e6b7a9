/*
 * Tests the start page by pressing on it at given points and checking the current tab, the action
 * found for a point and the calls made to its host. The press helper paints the page first,
 * because the tabs have no place before that. The wordsArea helper repeats the page's text layout
 * to find where given words lie, which serves to click them, to measure their ink and to compare
 * them with the click areas. FakeWindow only records calls, while the test that needs a loaded
 * help page uses the real Window.
 */
#include "window/start/Start.h"
#include "tests/help/HelpWindow.h"

#include <gtest/gtest.h>

using namespace HelpTesting;
using Action = Code::Start::Action;

namespace
{
/** Records what the start page asks of its window. */
struct FakeWindow : Code::StartHost
{
    void showCode (bool show) override { calls.add (show ? "showCode" : "hideCode"); }
    void showHelp (bool show) override { calls.add (show ? "showHelp" : "hideHelp"); }
    // Without a help browser there is nothing to navigate, so a press on the FAQ area ends with
    // the two recorded calls.
    Code::Help* getHelp() override { return nullptr; }
    juce::StringArray calls;
};

class StartTest : public testing::Test
{
protected:
    // The settings are shared by the whole program, so they are set before each test and put back
    // to the defaults after it. The text helpers below read the contact address from them.
    void SetUp() override { Code::HelpSettings::current() = settingsForBundleCopy(); }
    void TearDown() override { Code::HelpSettings::current() = {}; }

    /** Paints the page once (which places its tabs), then presses at p. */
    static void press (Code::Start& start, juce::Point<float> p)
    {
        // The image is thrown away; only the painting matters here.
        start.createComponentSnapshot (start.getLocalBounds());
        // The position is relative to the page, which is both the component of the event and its
        // originator. The event goes straight to mouseDown, so no release follows and the real
        // mouse is not involved.
        juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &start, &start, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
        start.mouseDown (e);
    }

    /** The ink of one run of words inside a tab's text, as the page lays it out. */
    static juce::Rectangle<float> wordsArea (int tab, const juce::String& words, int* lineCount = nullptr)
    {
        auto texts = Code::Start::tabText (tab, Code::HelpSettings::current().contactAddress);
        // The layout must use the same area as the page, or the lines would break elsewhere and
        // the words would be looked for in the wrong place.
        auto area = Code::Start::lineArea (Code::Start::panelArea(), tab, 0);
        juce::TextLayout layout;
        layout.createLayout (texts[0], area.getWidth(), area.getHeight());
        if (lineCount != nullptr)
            *lineCount = layout.getNumLines();

        // Only the tab's first text is searched. The words must occur in it, and their first
        // occurrence is the one measured.
        auto start = texts[0].getText().indexOf (words);
        juce::Rectangle<float> ink;
        // The layout makes a glyph of each character but the blanks after a line's first word
        // (and the line break that ends a line of words), so glyph g is the run's g-th such character.
        const auto text = texts[0].getText();
        // In "a b" the blank has a word before it on its line and so gets no glyph. Blanks that
        // open a line do get one, as does the break of an empty line, because the search backwards
        // stops at the previous line break.
        const auto hasGlyph = [&text] (int i)
        {
            if (!juce::CharacterFunctions::isWhitespace (text[i]))
                return true;
            for (int k = i - 1; k >= 0 && text[k] != '\n'; --k)
                if (!juce::CharacterFunctions::isWhitespace (text[k]))
                    return false;
            return true;
        };
        for (int l = 0; l < layout.getNumLines(); ++l)
        {
            auto& line = layout.getLine (l);
            for (auto* run : line.runs)
            {
                // This index counts characters of the whole text while g counts glyphs of the run,
                // and the two drift apart at each blank without a glyph. In a run "See the"
                // starting at 0, glyph 3 is the "t", character 4.
                auto index = run->stringRange.getStart();
                for (int g = 0; g < run->glyphs.size(); ++g, ++index)
                {
                    while (index < run->stringRange.getEnd() && !hasGlyph (index))
                        ++index;
                    auto& glyph = run->glyphs.getReference (g);
                    // Blanks are left out even where they have a glyph, so the result hugs the
                    // visible letters.
                    if (index >= start && index < start + words.length()
                        && !juce::CharacterFunctions::isWhitespace (text[index]))
                    {
                        // The anchor lies on the baseline and is relative to the line, so the box
                        // starts one ascent above it. Adding the line's origin and the area's
                        // corner gives page coordinates, which press can use directly.
                        auto box = juce::Rectangle<float> (glyph.anchor.x, glyph.anchor.y - line.ascent, glyph.width,
                                                           line.ascent + line.descent)
                                       .translated (area.getX() + line.lineOrigin.x, area.getY() + line.lineOrigin.y);
                        // One rectangle grows over all the glyphs found, so words broken across
                        // two lines would give a box spanning both.
                        ink = ink.isEmpty() ? box : ink.getUnion (box);
                    }
                }
            }
        }
        return ink;
    }
};

TEST_F (StartTest, TabsAreChosenByTheirBoundsAsPainted)
{
    FakeWindow window;
    Code::Start start (&window);
    EXPECT_EQ (start.getBounds(), juce::Rectangle<int> (10, 7, 380, 237));
    EXPECT_TRUE (start.hasPicture());
    EXPECT_EQ (start.tabAt ({ 30.0f, 95.0f }), -1); // nothing is placed before the first paint

    struct Case
    {
        float x, y;
        int tab; // the current tab afterwards
    };
    // The cases run in order on one page, and a press that hits no tab keeps the previous one.
    // That is why x 90 still expects examples, and x 360, just past the support tab, still expects
    // support. Left and top edges belong to a tab, right and bottom edges do not.
    const Case cases[] = { { 95.0f, 95.0f, Code::Start::examples }, // the left edge belongs to the tab
                           { 90.0f, 95.0f, Code::Start::examples }, // the gap between tabs selects nothing
                           { 20.0f, 89.0f, Code::Start::build },     { 89.9f, 108.9f, Code::Start::build },
                           { 90.0f, 109.0f, Code::Start::build },    { 200.0f, 100.0f, Code::Start::learn },
                           { 359.9f, 100.0f, Code::Start::support }, { 360.0f, 100.0f, Code::Start::support } };
    for (auto& c : cases)
    {
        press (start, { c.x, c.y });
        EXPECT_EQ (start.getCurrentTab(), c.tab) << c.x << ", " << c.y;
    }
    // Switching tabs is the page's own affair and must not reach the window.
    EXPECT_TRUE (window.calls.isEmpty());
}

TEST_F (StartTest, ClickAreasBelongToTheirTabs)
{
    // The FAQ area runs from 0.18 to 0.28 of 380, so x 68.4 is inside and 106.4 already outside.
    // Feedback runs from 0.55 to 0.95, which is 209 to 361, and the link on the learn tab from
    // 0.18 to 0.73, which is 68.4 to 277.4.
    struct Case
    {
        float x, y;
        int tab;
        Action action;
    };
    // Page 380 x 237: the areas are fractions of 380 x 229. The rows meet at y 194.65, which a
    // float cannot hold exactly, so the cases near it stay a little to either side.
    const Case cases[] = {
        { 68.4f, 171.75f, Code::Start::support, Action::faq },
        { 106.3f, 194.6f, Code::Start::support, Action::faq },
        { 106.4f, 180.0f, Code::Start::support, Action::none },
        { 80.0f, 194.7f, Code::Start::support, Action::none },
        { 209.0f, 194.7f, Code::Start::support, Action::feedback },
        { 209.0f, 194.6f, Code::Start::support, Action::none },
        { 360.9f, 217.5f, Code::Start::support, Action::feedback },
        { 361.0f, 200.0f, Code::Start::support, Action::none },
        { 80.0f, 180.0f, Code::Start::build, Action::none },
        { 80.0f, 180.0f, Code::Start::learn, Action::none },
        { 68.4f, 194.7f, Code::Start::learn, Action::link },
        { 68.4f, 194.6f, Code::Start::learn, Action::none },
        { 277.3f, 217.5f, Code::Start::learn, Action::link },
        { 277.4f, 200.0f, Code::Start::learn, Action::none },
        { 220.0f, 200.0f, Code::Start::examples, Action::none },
    };
    // The full page height of 237 is passed here, although the areas scale with 229.
    for (auto& c : cases)
        EXPECT_EQ (Code::Start::actionAt ({ c.x, c.y }, c.tab, 380.0f, 237.0f), c.action)
            << c.x << ", " << c.y << " on tab " << c.tab;
}

TEST_F (StartTest, SupportTabThenFaqOpensTheStudioAndHelp)
{
    FakeWindow window;
    Code::Start start (&window);
    press (start, { 80.0f, 180.0f }); // BUILD is current: the FAQ area does nothing
    EXPECT_TRUE (window.calls.isEmpty());

    press (start, { 300.0f, 95.0f }); // the SUPPORT tab: only switches
    EXPECT_EQ (start.getCurrentTab(), Code::Start::support);
    EXPECT_TRUE (window.calls.isEmpty());

    // The point that did nothing on the first press acts now that the tab has changed. The order
    // counts too: the studio is shown before the help.
    press (start, { 80.0f, 180.0f });
    EXPECT_EQ (window.calls, juce::StringArray ({ "showCode", "showHelp" }));
}

TEST_F (StartTest, FaqWordsOpenTheFaqPageBesideTheStudio)
{
    Window window;
    ASSERT_TRUE (waitUntil ([&] { return window.isShowing(); }));
    // Declared after the window, so that the page is destroyed first, while the host it points to
    // still exists.
    Code::Start start (&window);
    window.addAndMakeVisible (start);

    // The words react only while their tab is current, so the support tab is chosen first.
    press (start, { 300.0f, 95.0f });
    auto faq = wordsArea (Code::Start::support, "FAQ");
    press (start, faq.getCentre());
    // The press itself must have created the web view; the wait below relies on it.
    ASSERT_NE (window.pane.help.getWebView(), nullptr);
    EXPECT_EQ (window.showCodeCalls, 1);
    EXPECT_TRUE (waitUntil ([&] { return window.pane.help.getWebView()->getLoadedTitle() == "Questions and answers"; }))
        << window.pane.help.getWebView()->getProblem();
}

TEST_F (StartTest, LearnAndSupportTextIsDrawnInThe13PointFontAtItsOwnWidth)
{
    FakeWindow window;
    Code::Start start (&window);
    // Black lines of each tab, as the page draws them: the ink of a line spans the width that the
    // font gives its words, not a narrowed cut of it.
    const struct
    {
        int tab;
        const char* words;
        bool bold;
    } cases[] = {
        { Code::Start::support, "See the FAQ in the Help documentation or contact us at", false },
        { Code::Start::support, "technically, socially, literarally, conspicuously,", true },
        { Code::Start::learn, "Effects: delays, dynamics and reverbs", false },
    };
    // Indexed by tab number; the first two stay empty because no case uses them. The others are
    // tab centres: left edge plus half the width, 195 + 35 and 270 + 45, at y 99 between 89 and
    // 109.
    const juce::Point<float> tabs[] = { {}, {}, { 195.0f + 35.0f, 99.0f }, { 270.0f + 45.0f, 99.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.words);
        press (start, tabs[c.tab]);
        ASSERT_EQ (start.getCurrentTab(), c.tab);
        const auto image = start.createComponentSnapshot (start.getLocalBounds());
        const auto band = wordsArea (c.tab, c.words);
        ASSERT_FALSE (band.isEmpty());

        // These start the wrong way round so that the first dark pixel sets both. If none is
        // found, the width comes to -1 - 380 + 1 = -380, which no text has, and the check fails.
        int left = image.getWidth(), right = -1;
        // Two rows are cut off at the top and bottom to keep the neighbouring lines out. Sideways
        // the search goes slightly past the expected ink, so that text drawn too wide shows up,
        // but it stays within the white panel.
        for (int y = (int) band.getY() + 2; y < (int) band.getBottom() - 2; ++y)
            for (int x = juce::jmax (23, (int) band.getX() - 2); x < juce::jmin (357, (int) band.getRight() + 3); ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.4f)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }
        const auto font = juce::Font (13.0f, c.bold ? juce::Font::bold : juce::Font::plain);
        // Both end columns count, hence the + 1. The 3 pixels allow for the space around the outer
        // letters and for soft edges.
        EXPECT_NEAR ((float) (right - left + 1), font.getStringWidthFloat (c.words), 3.0f);
    }
}

TEST_F (StartTest, TextReadsWithoutClippingAndClickableWordsLieOnTheirAreas)
{
    // Tab names fit their tabs.
    const std::pair<const char*, float> names[] = {
        { "BUILD", 70.0f }, { "EXAMPLES", 95.0f }, { "LEARN", 70.0f }, { "SUPPORT", 90.0f }
    };
    // At least 6 pixels of each tab must stay free, so "BUILD" may take 64 of its 70.
    for (auto& [name, width] : names)
        EXPECT_LE (juce::Font (14.0f, juce::Font::bold).getStringWidthFloat (name), width - 6.0f) << name;

    // Every line stays on one line and inside the white panel (x 23 to 357, y 112 to 212).
    const int expectedLines[] = { 1, 1, 7, 7 };
    for (int tab = 0; tab < 4; ++tab)
    {
        auto texts = Code::Start::tabText (tab, Code::HelpSettings::current().contactAddress);
        for (int i = 0; i < texts.size(); ++i)
        {
            auto area = Code::Start::lineArea (Code::Start::panelArea(), tab, i);
            juce::TextLayout layout;
            layout.createLayout (texts[i], area.getWidth(), area.getHeight());
            // Each text of the first two tabs is a single line and each of the other two a block
            // of seven; one line more means that something wrapped.
            EXPECT_EQ (layout.getNumLines(), tab < 2 ? 1 : expectedLines[tab]) << "tab " << tab << " text " << i;
            for (int l = 0; l < layout.getNumLines(); ++l)
            {
                // The range is relative to the text area, so its x is added before comparing with
                // the panel's edge.
                auto range = layout.getLine (l).getLineBoundsX();
                EXPECT_LE (area.getX() + range.getEnd(), 357.0f) << "tab " << tab << " text " << i << " line " << l;
            }
            EXPECT_LE (area.getY() + layout.getHeight(), 212.0f) << "tab " << tab << " text " << i;
        }
    }

    // The words that react to a click lie inside the area that reacts, whole.
    const juce::Rectangle<float> page (0.0f, 0.0f, 380.0f, 229.0f);
    // Takes both horizontal fractions first and then both vertical ones, unlike the rectangle
    // function it calls. The FAQ values 0.18, 0.28, 0.75, 0.85 give x 68.4 to 106.4 and y 171.75
    // to 194.65.
    auto fraction = [&] (float l, float r, float t, float b)
    {
        return juce::Rectangle<float>::leftTopRightBottom (l * page.getWidth(), t * page.getHeight(),
                                                           r * page.getWidth(), b * page.getHeight());
    };
    struct Case
    {
        int tab;
        const char* words;
        juce::Rectangle<float> area;
    };
    const Case cases[] = { { Code::Start::support, "FAQ", fraction (0.18f, 0.28f, 0.75f, 0.85f) },
                           { Code::Start::support, "Help > Feedback", fraction (0.55f, 0.95f, 0.85f, 0.95f) },
                           { Code::Start::learn, "the Vorla classes in Help", fraction (0.18f, 0.73f, 0.85f, 0.95f) } };
    for (auto& c : cases)
    {
        auto ink = wordsArea (c.tab, c.words);
        EXPECT_FALSE (ink.isEmpty()) << c.words;
        // The box is as tall as its line, more than the letters fill, so 2 pixels come off above
        // and below and half a pixel at each side before it has to fit.
        EXPECT_TRUE (c.area.contains (ink.reduced (0.5f, 2.0f)))
            << c.words << ": " << ink.toString() << " not in " << c.area.toString();
    }
}
} // namespace
