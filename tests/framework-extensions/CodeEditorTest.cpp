/*
 * Drives Framework::CodeEditor through key presses, caret moves and selections, and checks the
 * resulting text, undo steps, layout and hooks. Most tests build an Editor, which joins a document
 * to an editor of fixed font and size, then press keys and compare the whole text. keyPressed
 * returns true when the key was handled, even if the text stays the same, and false when it was
 * not. MarkingEditor and the editor in the last test override virtual methods to supply a gutter
 * and to see typed text.
 */
#include "framework-extensions/CodeEditor.h"
#include "framework-extensions/CodeDocument.h"
#include "tests/framework-extensions/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using juce::KeyPress;
using juce::ModifierKeys;

struct Editor
{
    // Clearing the undo history keeps the starting text from being an undo step, so a test's first
    // undo reverts its own edit. The fixed font gives 15 px lines, on which the layout numbers
    // depend.
    explicit Editor (const juce::String& text, int width = 400, int height = 300)
    {
        doc.replaceAllContent (text);
        doc.clearUndoHistory();
        editor.setFont (juce::Font (15.0f));
        editor.setBounds (0, 0, width, height);
    }

    juce::CodeDocument::Position at (int line, int index) { return { doc, line, index }; }

    void caret (int line, int index) { editor.moveCaretTo (at (line, index), false); }

    void select (int fromLine, int fromIndex, int toLine, int toIndex)
    {
        editor.selectRegion (at (fromLine, fromIndex), at (toLine, toIndex));
    }

    bool press (int key, ModifierKeys mods = {}, juce::juce_wchar character = 0)
    {
        return editor.keyPressed (KeyPress (key, mods, character));
    }

    bool type (juce::juce_wchar c) { return press ((int) c, {}, c); }
    bool commentToggle() { return press ('/', ModifierKeys::commandModifier, '/'); }

    juce::String text() const { return doc.getAllContent(); }

    // Declared before editor, which is built on a reference to it: members are built in this order
    // and destroyed in reverse.
    Framework::CodeDocument doc;
    Framework::CodeEditor editor{ doc, nullptr };
};

TEST (CodeEditor, ScrollBarsLieOverTheTextInsteadOfTakingRoom)
{
    Editor e ("a\nb");
    ASSERT_EQ (e.editor.getLineHeight(), 15);
    // All 20 lines count as on screen although the horizontal bar covers the lowest 16 px, more
    // than one line.
    EXPECT_EQ (e.editor.getNumLinesOnScreen(), 20) << "300 px of 15 px lines";

    juce::Rectangle<int> verticalBounds, horizontalBounds;

    for (auto* child : e.editor.getChildren())
        if (auto* bar = dynamic_cast<juce::ScrollBar*> (child))
            (bar->isVertical() ? verticalBounds : horizontalBounds) = bar->getBounds();

    // Both bars are 16 px thick: the vertical one starts at 400 - 16 = 384, the horizontal one at
    // 300 - 16 = 284. The horizontal one begins right of the 25 px gutter, so it is 400 - 25 = 375
    // wide.
    EXPECT_EQ (verticalBounds, juce::Rectangle<int> (384, 0, 16, 300)) << "the full height";
    EXPECT_EQ (horizontalBounds, juce::Rectangle<int> (25, 284, 375, 16));
}

TEST (CodeEditor, TextStartsRightOfTheGutter)
{
    Editor e ("abc\n\tdef\n// ghi");
    e.editor.setLineNumbersShown (true);
    snapshot (e.editor, "editor-gutter");
    EXPECT_EQ (e.editor.getGutterSize(), 25);
    EXPECT_EQ (e.editor.getPositionAt (25, 2).getIndexInLine(), 0);
    EXPECT_EQ (e.editor.getCharacterBounds (e.at (0, 0)).getX(), 25);

    int gutterWidth = -1;
    for (auto* child : e.editor.getChildren())
        if (dynamic_cast<juce::CodeEditorComponent::GutterComponent*> (child) != nullptr)
            gutterWidth = child->getWidth();
    // The gutter component is 2 px narrower than the gutter size of 25, which leaves a gap before
    // the text.
    EXPECT_EQ (gutterWidth, 23);

    e.editor.setLineNumbersShown (false);
    EXPECT_EQ (e.editor.getGutterSize(), 5);
    EXPECT_EQ (e.editor.getCharacterBounds (e.at (0, 0)).getX(), 5);
    EXPECT_EQ (e.editor.getPositionAt (5, 2).getIndexInLine(), 0);
}

/** An editor with a gutter of its own, installed the way a derived editor does it. */
struct MarkingEditor : public Framework::CodeEditor
{
    struct Gutter : public juce::CodeEditorComponent::GutterComponent
    {
        std::pair<int, int> counters() const { return { firstLine, lastNumLines }; }
    };

    using Framework::CodeEditor::CodeEditor;

    // Does not call the base, which would install its own gutter. The flag and the gutter have to
    // change together, and resized then gives the new gutter its bounds. An unchanged value
    // returns before that, so no layout runs.
    void setLineNumbersShown (bool shouldBeShown) override
    {
        ++calls;
        if (showLineNumbers == shouldBeShown)
            return;

        showLineNumbers = shouldBeShown;
        gutter.reset (shouldBeShown ? new Gutter() : nullptr);
        if (gutter != nullptr)
            addAndMakeVisible (gutter.get());
        resized();
    }

    void resized() override
    {
        ++layouts;
        Framework::CodeEditor::resized();
    }

    Gutter* ownGutter() const { return dynamic_cast<Gutter*> (gutter.get()); }

    int calls = 0, layouts = 0;
};

TEST (CodeEditor, ADerivedEditorInstallsItsOwnGutterAndReadsItsCounters)
{
    Framework::CodeDocument doc;
    doc.replaceAllContent ("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n25");
    MarkingEditor editor (doc, nullptr);
    editor.setFont (juce::Font (15.0f));
    editor.setBounds (0, 0, 300, 150);

    // The framework's constructor shows line numbers before our override exists, so the first
    // gutter is the framework's own; switching off and on again installs ours.
    editor.setLineNumbersShown (false);
    editor.setLineNumbersShown (true);
    ASSERT_NE (editor.ownGutter(), nullptr);
    EXPECT_EQ (editor.ownGutter()->getBounds(), juce::Rectangle<int> (0, 0, 23, 150));
    // The first visible line, counted from 0, and the number of lines in the document. At 150 px
    // only 10 lines of 15 px fit, so 25 is not the visible count.
    EXPECT_EQ (editor.ownGutter()->counters(), std::make_pair (0, 25));

    editor.scrollToLine (6);
    EXPECT_EQ (editor.ownGutter()->counters(), std::make_pair (6, 25));

    const auto layouts = editor.layouts;
    editor.setLineNumbersShown (true);
    EXPECT_EQ (editor.layouts, layouts) << "the same value lays nothing out again";

    // The base hook does nothing: only a derived editor's gutter flips breakpoints.
    Framework::CodeEditor plain (doc, nullptr);
    plain.toggleBreakpoint (3);
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);
}

TEST (CodeEditor, TabIndentsASelectionAndShiftTabWithoutOneDoesNothing)
{
    Editor e ("\tone two\nthree");
    e.select (0, 1, 0, 4); // "one" inside the first line
    EXPECT_TRUE (e.press (KeyPress::tabKey, {}, '\t'));
    EXPECT_EQ (e.text(), "\t\tone two\nthree") << "indents the line instead of replacing the word";

    e.select (0, 0, 1, 2);
    EXPECT_TRUE (e.press (KeyPress::tabKey, ModifierKeys::shiftModifier, '\t'));
    EXPECT_EQ (e.text(), "\tone two\nthree");
    e.editor.undo();
    EXPECT_EQ (e.text(), "\t\tone two\nthree") << "one undo step";

    e.caret (1, 2);
    EXPECT_TRUE (e.press (KeyPress::tabKey, ModifierKeys::shiftModifier, '\t')) << "handled";
    EXPECT_EQ (e.text(), "\t\tone two\nthree");

    EXPECT_TRUE (e.press (KeyPress::tabKey, {}, '\t'));
    EXPECT_EQ (e.text(), "\t\tone two\nth\tree") << "a tab character at the caret";

    e.select (0, 0, 0, 3);
    EXPECT_TRUE (e.press (']', ModifierKeys::commandModifier, ']'));
    EXPECT_EQ (e.doc.getLine (0), "\t\t\tone two\n");
    EXPECT_TRUE (e.press ('[', ModifierKeys::commandModifier, '['));
    EXPECT_EQ (e.doc.getLine (0), "\t\tone two\n");
}

TEST (CodeEditor, ReturnRepeatsTheWholeIndentation)
{
    struct Case
    {
        const char* text;
        int index;
        const char* after;
    };

    // In the second case the caret stands inside the indentation. The new line gets the whole
    // indentation of two tabs, followed by what was right of the caret, a tab and x, so three tabs
    // in all.
    for (auto c : { Case{ "\t\tfoo(bar)", 6, "\t\tfoo(\n\t\tbar)" }, Case{ "\t\tx", 1, "\t\n\t\t\tx" },
                    Case{ "    a", 5, "    a\n    " }, Case{ "x", 1, "x\n" } })
    {
        Editor e (c.text);
        e.caret (0, c.index);
        EXPECT_TRUE (e.press (KeyPress::returnKey, {}, '\r'));
        EXPECT_EQ (e.text(), juce::String (c.after).replace ("\n", e.doc.getNewLineCharacters())) << c.text;
    }

    Editor e ("\tkeep this away");
    // Columns 5 to 10 cover " this", so " away" keeps its space after the repeated tab.
    e.select (0, 5, 0, 10);
    EXPECT_TRUE (e.press (KeyPress::returnKey, {}, '\r'));
    EXPECT_EQ (e.text(), "\tkeep" + e.doc.getNewLineCharacters() + "\t away") << "the selection is replaced";
}

TEST (CodeEditor, CommandSlashTogglesLineComments)
{
    struct Case
    {
        const char* before;
        const char* after;
    };

    // Commenting puts the marker in column 0, uncommenting takes it out where it stands: "    //
    // x" keeps its four spaces and the one after the marker, five in all. A lone blank line is
    // still commented, unlike the blank last line of a range.
    for (auto c : { Case{ "x", "//x" }, Case{ "//x", "x" }, Case{ "    // x", "     x" }, Case{ "    x", "//    x" },
                    Case{ "//    x", "    x" }, Case{ "  \t", "//  \t" } })
    {
        Editor e (c.before);
        e.caret (0, 0);
        EXPECT_TRUE (e.commentToggle());
        EXPECT_EQ (e.text(), c.after) << c.before;
    }
}

TEST (CodeEditor, CommentingARangeSkipsABlankLastLineAndIsOneUndoStep)
{
    const juce::String text = "a\nb\nc\n\n  \nf";
    Editor e (text);
    e.select (2, 1, 4, 1); // lines 3 to 5: line 4 empty, line 5 blank
    EXPECT_TRUE (e.commentToggle());
    EXPECT_EQ (e.text(), "a\nb\n//c\n//\n  \nf");
    // The start was at column 1; the two marker characters inserted before it move it to 3.
    EXPECT_EQ (e.editor.getSelectionStart().getPosition(), e.at (2, 3).getPosition()) << "follows its text";

    e.editor.undo();
    EXPECT_EQ (e.text(), text);

    // A commented first line makes the toggle uncomment, touching only marked lines.
    Editor mixed ("//a\nb\n  //c");
    mixed.select (0, 0, 2, 1);
    EXPECT_TRUE (mixed.editor.isSelectionCommented());
    EXPECT_TRUE (mixed.commentToggle());
    EXPECT_EQ (mixed.text(), "a\nb\n  c");

    Editor blank ("\n//a");
    blank.select (0, 0, 1, 1);
    EXPECT_FALSE (blank.editor.isSelectionCommented()) << "a blank first line";
}

TEST (CodeEditor, AReadOnlyEditorChangesNothing)
{
    Editor e ("\tx");
    e.editor.setReadOnly (true);
    e.caret (0, 1);

    EXPECT_FALSE (e.press (KeyPress::tabKey, {}, '\t'));
    EXPECT_FALSE (e.press (KeyPress::returnKey, {}, '\r'));
    EXPECT_FALSE (e.commentToggle());
    EXPECT_FALSE (e.type ('y'));
    // The read-only rule has to hold in the methods themselves too, as these calls bypass
    // keyPressed.
    e.editor.insertNewLine();
    e.editor.commentSelection();
    e.editor.uncommentSelection();
    EXPECT_EQ (e.text(), "\tx");

    EXPECT_TRUE (e.press (KeyPress::rightKey)) << "caret movement still works";
    EXPECT_EQ (e.editor.getCaretPos().getIndexInLine(), 2);
}

TEST (CodeEditor, TypedCharactersGoThroughTheInsertHook)
{
    struct Recording : public Framework::CodeEditor
    {
        using Framework::CodeEditor::CodeEditor;
        // Forwards to the base after recording; without that call the document would stay empty
        // and the last check would fail.
        void insertTextAtCaret (const juce::String& text) override
        {
            inserted += text;
            Framework::CodeEditor::insertTextAtCaret (text);
        }
        juce::String inserted;
    };

    Framework::CodeDocument doc;
    Recording editor (doc, nullptr);
    EXPECT_TRUE (editor.keyPressed (KeyPress ('a', {}, 'a')));
    EXPECT_TRUE (editor.keyPressed (KeyPress (' ', {}, ' ')));
    EXPECT_FALSE (editor.keyPressed (KeyPress (KeyPress::F5Key)));
    EXPECT_EQ (editor.inserted, "a ");
    EXPECT_EQ (doc.getAllContent(), "a ");
}
} // namespace
