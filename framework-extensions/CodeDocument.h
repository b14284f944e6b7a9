#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace Framework
{
/** A code document whose lines carry a breakpoint flag.

    The flags live in the document so that they follow the text as lines are inserted and
    removed and survive switching editors. A line that receives an insertion keeps its flag;
    every line the insertion adds starts clear. A removal spanning lines keeps the first line's
    flag and drops the flags of the lines joined onto it. The undo history never records flags,
    and no file stores them.

    Breakpoint calls number lines from 1; a line outside 1 to getNumLines() addresses nothing.
    Everything else keeps the framework's 0-based lines. Message thread only.
*/
class CodeDocument : public juce::CodeDocument, private juce::CodeDocument::Listener
{
public:
    CodeDocument();
    ~CodeDocument() override;

    /** True when that line's flag is set; false for a line outside the document. */
    bool isBreakpoint (int line) const;

    /** Inverts that line's flag and returns the new state; outside the document: nothing, false. */
    bool toggleBreakpoint (int line);

    /** Returns the number of flagged lines. When lines is not null, appends their numbers in
        ascending order to it, keeping what it already holds. */
    int getBreakpoints (juce::Array<int>* lines) const;

    /** Flags every listed line that lies in the document; clears no flag. */
    void setBreakpoints (const juce::Array<int>& lines);

    void clearBreakpoints();

    /** Replaces the whole text with the stream's content and marks it as the saved state.
        No line is flagged afterwards; bracket the call with getBreakpoints and setBreakpoints
        to keep them.

        With shouldClearUndoHistory, the history is cleared. Without it, a different text
        replaces the old one as one undo step of its own, so that undo brings back what the
        load replaced instead of applying old positions to new text; the same text leaves the
        history as it was. Always returns true.
    */
    bool loadFromStream (juce::InputStream& stream, bool shouldClearUndoHistory);

private:
    juce::Array<bool> flags; // one per line record, in step with getNumLines()

    void codeDocumentTextInserted (const juce::String&, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;
    void followLines (int changedLine);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CodeDocument)
};
} // namespace Framework
