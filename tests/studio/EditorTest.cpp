/*
 * Tests the code editor on documents held in memory: when typing asks for completion, which words
 * are keywords, when a background shows as a picture, and how clicks, stops and tab names lead to
 * a line or an editor. A typical test fills a document, makes an editor on it, gives it a size and
 * then calls it directly. The size matters because the visible lines and the snapshots depend on
 * it. The project and the tokeniser belong to the fixture, so they outlive the editors made inside
 * a test.
 */
#include "studio/editor/Editor.h"
#include "studio/editor/Editors.h"
#include "studio/editor/VorlaCodeTokeniser.h"
#include "studio/pane/Component.h"
#include "studio/projects/BackgroundSource.h"
#include "tests/studio/ProjectFixture.h"

#include <gtest/gtest.h>

namespace
{
class EditorTest : public ProjectFixture
{
protected:
    Code::Template<5> project{ IPlugin::Effect, "Fuzz" };
    Code::VorlaCodeTokeniser tokeniser;
};

TEST_F (EditorTest, TypedTriggersOpenCompletionOnlyAfterSomethingWithMembers)
{
    struct Case
    {
        const char* line;
        bool opens;
    };
    // What stands before the trigger decides. A name or a closing bracket opens completion, so
    // "gain." and "a[2]." do. A number does not, nor does a word that starts with a digit, so
    // "2.5." and "2gain." stay shut. A single colon or a lone > is no trigger at all.
    for (auto c : { Case{ "gain.", true }, Case{ "1.", false }, Case{ "x = 2.5.", false }, Case{ "f().", true },
                    Case{ "a[2].", true }, Case{ "std::", true }, Case{ "voice->", true }, Case{ "f()->", true },
                    Case{ "x :", false }, Case{ "a >", false }, Case{ "call(", false }, Case{ ".", false },
                    Case{ "2gain.", false }, Case{ "x + .", false } })
    {
        SCOPED_TRACE (c.line);
        project.sources[0].document.replaceAllContent (c.line);
        Code::Editor editor (project.sources[0], project, tokeniser);
        editor.setSize (300, 200);
        // The check concerns the text before the caret, so the caret has to stand behind the
        // trigger.
        editor.moveCaretToEnd (false);
        EXPECT_EQ (editor.isCompletable(), c.opens);
    }
}

TEST_F (EditorTest, KeysAndTypedTextAskForTheRightCompletion)
{
    project.sources[0].document.replaceAllContent ("gain");
    Code::Editor editor (project.sources[0], project, tokeniser);
    editor.setSize (300, 200);
    editor.moveCaretToEnd (false);
    std::vector<Code::CompletionContext> asked;
    editor.completionRequested = [&] (Code::Editor&, Code::CompletionContext c) { asked.push_back (c); };

    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, ' ')));
    EXPECT_EQ (project.sources[0].document.getAllContent(), "gain"); // the space was consumed
    editor.insertTextAtCaret (".");
    editor.insertTextAtCaret ("x");
    // Three inputs make two requests: Ctrl+Space asks explicitly and the full stop after "gain"
    // asks for members, while the plain letter x adds none.
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[0], Code::CompletionContext::Explicit);
    EXPECT_EQ (asked[1], Code::CompletionContext::MemberAccess);
}

TEST_F (EditorTest, TheLanguagesOwnWordsAreKeywordsOnceAStudioExists)
{
    // The variable is not used again. Constructing the studio is what makes "signal" and "event"
    // keywords, so it has to come before the first token is read.
    Code::Component studio (IPlugin::Effect, project, nullptr);
    juce::CodeDocument doc;
    doc.replaceAllContent ("signal event while signals s");
    juce::CodeDocument::Iterator it (doc);
    std::vector<int> types;
    while (!it.isEOF())
    {
        const int t = tokeniser.readNextToken (it);
        if (t != juce::CPlusPlusCodeTokeniser::tokenType_error)
            types.push_back (t);
        // Moves to the start of the next word, so that the gaps add no tokens of their own and the
        // end is noticed by the loop.
        it.skipWhitespace();
    }
    using T = juce::CPlusPlusCodeTokeniser;
    // "signal" is a keyword and "signals" is not, so a word has to match as a whole and a shared
    // beginning is not enough.
    EXPECT_EQ (types, (std::vector<int>{ T::tokenType_keyword, T::tokenType_keyword, T::tokenType_keyword,
                                         T::tokenType_identifier, T::tokenType_identifier }));
}

TEST_F (EditorTest, ABackgroundSourceIsShownAsItsPictureAtHalfSize)
{
    juce::Image picture (juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::red);
    }
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    // The document holds text, so the PNG bytes go in encoded and the editor has to turn them back
    // into a picture.
    project.background.document.replaceAllContent (Code::BackgroundSource::encode (png.getMemoryBlock()));

    Code::Editor editor (project.background, project, tokeniser);
    editor.setSize (400, 300);
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_TRUE (editor.showsImage());
    EXPECT_FALSE (editor.isEnabled());
    // At half size the picture covers 100 by 50 pixels. The point (50, 30) lies inside it, x 150
    // is to its right and y 80 is below it.
    EXPECT_EQ (shot.getPixelAt (50, 30), juce::Colours::red);
    EXPECT_NE (shot.getPixelAt (150, 30), juce::Colours::red); // half of 200 wide, from x 5
    EXPECT_NE (shot.getPixelAt (50, 80), juce::Colours::red);

    // This has the form of a background source but holds no picture, so the editor must show it as
    // text that can be edited.
    project.background.document.replaceAllContent ("#define BACKGROUND \\\n\"not a picture\"");
    Code::Editor text (project.background, project, tokeniser);
    text.setSize (400, 300);
    text.createComponentSnapshot (text.getLocalBounds());
    EXPECT_FALSE (text.showsImage());
    EXPECT_TRUE (text.isEnabled());
}
} // namespace

namespace
{
TEST_F (EditorTest, AGutterClickFlipsTheBreakpointOfTheRowsLineAndMarksIt)
{
    juce::String text;
    for (int i = 1; i <= 60; ++i)
        text << "line " << i << "\n";
    project.sources[0].document.replaceAllContent (text);
    Code::Editor editor (project.sources[0], project, tokeniser);
    editor.setSize (300, 200);
    editor.scrollToLine (10); // the first visible line shows the number 11
    ASSERT_EQ (editor.getFirstLineOnScreen(), 10);

    juce::Component* gutter = nullptr;
    for (auto* child : editor.getChildren())
        if (dynamic_cast<Code::Editor::GutterComponent*> (child) != nullptr)
            gutter = child;
    ASSERT_NE (gutter, nullptr);
    const int h = editor.getLineHeight();
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // The click lands one pixel into the third visible row. The top row has index 10, so this row
    // has index 12 and shows the number 13, which is how breakpoints are counted.
    const juce::MouseEvent click (mouse, { 5.0f, (float) (2 * h + 1) }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, gutter,
                                  gutter, juce::Time::getCurrentTime(), { 5.0f, (float) (2 * h + 1) },
                                  juce::Time::getCurrentTime(), 1, false);
    // Calling the handler directly needs neither a window on screen nor a real mouse.
    gutter->mouseDown (click);
    EXPECT_TRUE (project.sources[0].document.isBreakpoint (13));
    EXPECT_EQ (project.sources[0].document.getBreakpoints (nullptr), 1);

    const auto shot = gutter->createComponentSnapshot (gutter->getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (3, 2 * h + h / 2).getRed(), 0xF0); // the marker, in the debug colour
    // The row above must stay unmarked, so the marker keeps to its own line.
    EXPECT_NE (shot.getPixelAt (3, 1 * h + h / 2).getRed(), 0xF0);

    // The same click again takes the breakpoint away.
    gutter->mouseDown (click);
    EXPECT_FALSE (project.sources[0].document.isBreakpoint (13));
}

TEST_F (EditorTest, AStopOnALineOutOfSightBringsItIntoView)
{
    juce::String text;
    for (int i = 1; i <= 200; ++i)
        text << "line " << i << "\n";
    project.sources[0].document.replaceAllContent (text);
    Code::Editor editor (project.sources[0], project, tokeniser);
    editor.setSize (300, 200);
    const auto shows = [&] (int line)
    {
        const int first = editor.getFirstLineOnScreen();
        return line - 1 >= first && line - 1 < first + editor.getNumLinesOnScreen();
    };
    // One editor goes down, back up and then down close to the end, so scrolling is tried in both
    // directions.
    for (int line : { 150, 3, 199 })
    {
        editor.setLocation ({ "Fuzz.cpp", line, 1 });
        EXPECT_TRUE (shows (line)) << line;
    }

    // A stop that can already be seen leaves the view where the user put it.
    editor.scrollToLine (100);
    editor.setLocation ({ "Fuzz.cpp", 102, 1 });
    EXPECT_EQ (editor.getFirstLineOnScreen(), 100);
}

TEST_F (EditorTest, TheEditorsFindAFileByItsNameOnTheTabsAndForgetAPlaceEverywhere)
{
    // These paths serve for their names alone; the tabs below are labelled with the last part of
    // each.
    project.sources[0].file = juce::File ("/src/Fuzz.cpp");
    project.sources[1].file = juce::File ("/src/Fuzz.h");
    TabbedComponent_ tabs;
    Code::Editors list (tabs);
    for (int i : { 0, 1 })
    {
        auto* editor = list.editors.add (new Code::Editor (project.sources[i], project, tokeniser));
        // The final false tells the tabs not to delete the editor, which list.editors also holds.
        tabs.addTab (project.sources[i].file.getFileName(), juce::Colours::black, editor, false);
    }
    EXPECT_EQ (list.findEditorTab ("Fuzz.h"), 1);
    EXPECT_EQ (list.findEditor ("Fuzz.h"), list.editors[1]);
    EXPECT_EQ (list.findEditorTab ("fuzz.h"), -1); // names compare case-sensitively
    EXPECT_EQ (list.findEditor ("Other.cpp"), nullptr);

    list.location = { "Fuzz.h", 3, 1 };
    // The place is set both in the list and in one editor, so that the reset has to clear the two
    // of them.
    list.editors[1]->setLocation (list.location);
    list.resetLocation();
    EXPECT_TRUE (list.location.file.isEmpty());
    EXPECT_TRUE (list.editors[1]->getLocation().file.isEmpty());
    // The list is declared after the tabs and so is destroyed before them. Emptying the tabs here
    // lets go of the editors while they still exist.
    tabs.clearTabs();
}
} // namespace
