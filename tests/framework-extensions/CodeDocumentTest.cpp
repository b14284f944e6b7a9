#include "framework-extensions/CodeDocument.h"

#include <gtest/gtest.h>

namespace
{
using Framework::CodeDocument;

juce::Array<int> flagged (const CodeDocument& doc)
{
    juce::Array<int> lines;
    doc.getBreakpoints (&lines);
    return lines;
}

void load (CodeDocument& doc, const juce::String& text, bool clearHistory)
{
    // The stream reads the bytes of text in place, as false asks for no internal copy, so text has
    // to outlive it. It does, since the stream is local to this call.
    juce::MemoryInputStream stream (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    EXPECT_TRUE (doc.loadFromStream (stream, clearHistory));
}

TEST (CodeDocumentBreakpoints, QueriesAndChangesByOneBasedLine)
{
    CodeDocument doc;
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);
    EXPECT_FALSE (doc.toggleBreakpoint (1)) << "an empty document has no line 1";

    doc.replaceAllContent ("one");
    EXPECT_TRUE (doc.toggleBreakpoint (1));
    EXPECT_FALSE (doc.toggleBreakpoint (1));

    load (doc, "1\n2\n3\n4\n5", true);
    ASSERT_EQ (doc.getNumLines(), 5);
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);

    for (int outside : { 0, -1, 6 })
    {
        EXPECT_FALSE (doc.toggleBreakpoint (outside));
        EXPECT_FALSE (doc.isBreakpoint (outside));
    }

    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);

    doc.toggleBreakpoint (2);
    doc.toggleBreakpoint (5);
    // The list starts with a 9 to show that getBreakpoints appends in line order and does not
    // clear what the caller passed. The return value counts only the flags, 2 here.
    juce::Array<int> lines{ 9 };
    EXPECT_EQ (doc.getBreakpoints (&lines), 2);
    EXPECT_EQ (lines, (juce::Array<int>{ 9, 2, 5 }));
    EXPECT_EQ (doc.getBreakpoints (nullptr), 2);

    // setBreakpoints adds to the flags already on 2 and 5, and passes over numbers outside 1 to 5.
    doc.setBreakpoints ({ 3, 0, -1, 99 });
    EXPECT_EQ (flagged (doc), (juce::Array<int>{ 2, 3, 5 }));
    EXPECT_TRUE (doc.isBreakpoint (3));

    doc.clearBreakpoints();
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);
}

// How an edit moves the flags: the line that receives an insertion keeps its flag, lines that
// an edit creates start clear, lines joined onto another lose theirs.
struct Edit
{
    const char* name;
    juce::Array<int> before;
    std::function<void (CodeDocument&)> apply;
    juce::Array<int> after;
};

TEST (CodeDocumentBreakpoints, FlagsFollowTheirLinesThroughEdits)
{
    const juce::String text = "l1\nl2\nl3\nl4\nl5\nl6";

    auto at = [] (CodeDocument& d, int line, int index) { return CodeDocument::Position (d, line, index); };

    const std::vector<Edit> edits = {
        { "break at start of flagged line 4", { 4 }, [&] (auto& d) { d.insertText (at (d, 3, 0), "\n"); }, { 4 } },
        { "break at end of flagged line 4", { 4 }, [&] (auto& d) { d.insertText (at (d, 3, 2), "\n"); }, { 4 } },
        { "lines inserted above move flags down",
          { 2, 5 },
          [&] (auto& d) { d.insertText (at (d, 0, 0), "a\nb\n"); },
          { 4, 7 } },
        { "several lines typed into flagged line 2",
          { 2 },
          [&] (auto& d) { d.insertText (at (d, 1, 1), "x\ny\nz"); },
          { 2 } },
        { "joining line 5 onto flagged line 4",
          { 4, 5, 6 },
          [&] (auto& d) { d.deleteSection (at (d, 3, 2), at (d, 4, 0)); },
          { 4, 5 } },
        { "removal inside one line", { 3 }, [&] (auto& d) { d.deleteSection (at (d, 2, 0), at (d, 2, 1)); }, { 3 } },
        { "removing lines 2 to 4 whole",
          { 1, 2, 3, 5 },
          [&] (auto& d) { d.deleteSection (at (d, 1, 0), at (d, 4, 0)); },
          { 1, 2 } },
        { "line break appended at the very end",
          { 6 },
          [&] (auto& d) { d.insertText (d.getNumCharacters(), "\n"); },
          { 6 } },
        { "removing everything", { 1, 6 }, [&] (auto& d) { d.deleteSection (0, d.getNumCharacters()); }, {} },
    };

    for (auto& edit : edits)
    {
        CodeDocument doc;
        load (doc, text, true);
        doc.setBreakpoints (edit.before);
        edit.apply (doc);
        EXPECT_EQ (flagged (doc), edit.after) << edit.name;
    }

    CodeDocument doc;
    load (doc, text + "\n", true);
    ASSERT_EQ (doc.getNumLines(), 7) << "the empty last line after a final line break";
    EXPECT_FALSE (doc.isBreakpoint (7));
    doc.insertText (doc.getNumCharacters(), "tail");
    EXPECT_EQ (doc.getAllContent(), text + "\ntail");
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);
}

TEST (CodeDocumentBreakpoints, UndoRestoresTheTextButNotTheFlags)
{
    CodeDocument doc;
    load (doc, "a\nb\nc", true);
    doc.toggleBreakpoint (2);
    doc.toggleBreakpoint (3);
    doc.newTransaction();
    doc.deleteSection (CodeDocument::Position (doc, 1, 1), CodeDocument::Position (doc, 2, 0));
    EXPECT_EQ (flagged (doc), (juce::Array<int>{ 2 }));

    doc.undo();
    EXPECT_EQ (doc.getAllContent(), "a\nb\nc");
    EXPECT_EQ (flagged (doc), (juce::Array<int>{ 2 })) << "line 3 came back with the text, unflagged";
}

TEST (CodeDocumentLoading, ClearingTheHistoryLeavesNothingToUndo)
{
    CodeDocument doc;
    doc.replaceAllContent ("old");
    doc.toggleBreakpoint (1);
    load (doc, "new\ntext", true);

    EXPECT_EQ (doc.getAllContent(), "new\ntext");
    EXPECT_FALSE (doc.getUndoManager().canUndo());
    EXPECT_FALSE (doc.hasChangedSinceSavePoint());
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);

    load (doc, "", true);
    EXPECT_EQ (doc.getNumLines(), 0) << "a stream that yields nothing leaves an empty document";
}

TEST (CodeDocumentLoading, AReloadOfDifferentTextIsOneUndoStepThatGivesBackTheEdits)
{
    CodeDocument doc;
    load (doc, "int x;\nint y;\n", true);

    // An unsaved edit, then the file changes on disk and is reloaded over it.
    doc.newTransaction();
    doc.insertText (CodeDocument::Position (doc, 1, 4), "long_");
    const auto edited = doc.getAllContent();
    const juce::String onDisk = "float a;\n";
    load (doc, onDisk, false);

    EXPECT_EQ (doc.getAllContent(), onDisk);
    EXPECT_FALSE (doc.hasChangedSinceSavePoint());

    // Undoing the earlier positions against the new text would corrupt it; the reload is undone
    // as one step instead, and then the edit.
    ASSERT_TRUE (doc.getUndoManager().canUndo());
    // Three states are walked: first load, edit, disk text. Two undos go back through them and two
    // redos forward, which needs the reload to be a transaction apart from the edit.
    doc.undo();
    EXPECT_EQ (doc.getAllContent(), edited);
    EXPECT_TRUE (doc.hasChangedSinceSavePoint());
    doc.undo();
    EXPECT_EQ (doc.getAllContent(), "int x;\nint y;\n");
    doc.redo();
    doc.redo();
    EXPECT_EQ (doc.getAllContent(), onDisk);
}

TEST (CodeDocumentLoading, AReloadOfTheSameTextLeavesTheHistoryAlone)
{
    CodeDocument doc;
    load (doc, "a\n", true);
    doc.newTransaction();
    doc.insertText (0, "b");
    doc.toggleBreakpoint (1);

    // The text already equals the stream, so no undo step is added, but the save point still moves
    // here and the breakpoints are still cleared.
    load (doc, "ba\n", false);
    EXPECT_FALSE (doc.hasChangedSinceSavePoint());
    EXPECT_EQ (doc.getBreakpoints (nullptr), 0);

    doc.undo();
    EXPECT_EQ (doc.getAllContent(), "a\n") << "the edit before the reload is still the last step";
    EXPECT_FALSE (doc.getUndoManager().canUndo());
}

TEST (CodeDocumentLoading, BreakpointsBracketedAroundAReloadKeepThoseStillInTheFile)
{
    CodeDocument doc;
    load (doc, "1\n2\n3\n4\n5\n6\n7\n8", true);
    doc.setBreakpoints ({ 2, 7 });

    // The flags must be copied out before the load, which clears them. Of 2 and 7, only 2 exists
    // in the new five-line text; setBreakpoints drops 7.
    juce::Array<int> kept;
    doc.getBreakpoints (&kept);
    load (doc, "1\n2\n3\n4\n5", false);
    doc.setBreakpoints (kept);

    EXPECT_EQ (flagged (doc), (juce::Array<int>{ 2 }));
}
} // namespace
