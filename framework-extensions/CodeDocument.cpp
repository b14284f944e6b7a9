/*
 * Keeps one breakpoint flag per line in step with the text. The document listens to itself, so
 * insertions and deletions reach followLines, which grows or shrinks the flag array after the
 * changed line. Public calls count lines from 1, the array from 0.
 */
#include "framework-extensions/CodeDocument.h"

namespace Framework
{
CodeDocument::CodeDocument() { addListener (this); }

CodeDocument::~CodeDocument() { removeListener (this); }

bool CodeDocument::isBreakpoint (int line) const
{
    // The range test comes first because getUnchecked does no bounds check in release builds.
    return line >= 1 && line <= flags.size() && flags.getUnchecked (line - 1);
}

bool CodeDocument::toggleBreakpoint (int line)
{
    if (line < 1 || line > flags.size())
        return false;

    auto state = !flags.getUnchecked (line - 1);
    flags.set (line - 1, state);
    return state;
}

int CodeDocument::getBreakpoints (juce::Array<int>* lines) const
{
    int count = 0;

    for (int i = 0; i < flags.size(); ++i)
    {
        if (flags.getUnchecked (i))
        {
            ++count;

            if (lines != nullptr)
                lines->add (i + 1);
        }
    }

    return count;
}

void CodeDocument::setBreakpoints (const juce::Array<int>& lines)
{
    for (auto line : lines)
        if (line >= 1 && line <= flags.size())
            flags.set (line - 1, true);
}

void CodeDocument::clearBreakpoints() { flags.fill (false); }

bool CodeDocument::loadFromStream (juce::InputStream& stream, bool shouldClearUndoHistory)
{
    if (shouldClearUndoHistory)
        return juce::CodeDocument::loadFromStream (stream);

    auto text = stream.readEntireStreamAsString();

    if (text != getAllContent())
    {
        // Its own transaction, so that neither the edits before nor those after merge into it.
        newTransaction();
        replaceAllContent (text);
        newTransaction();
    }

    // Also needed for equal text, where no edit touched the flags.
    clearBreakpoints();
    setSavePoint();
    return true;
}

void CodeDocument::codeDocumentTextInserted (const juce::String&, int insertIndex)
{
    followLines (Position (*this, insertIndex).getLineNumber());
}

void CodeDocument::codeDocumentTextDeleted (int startIndex, int)
{
    followLines (Position (*this, startIndex).getLineNumber());
}

void CodeDocument::followLines (int changedLine)
{
    // An edit only ever adds or removes the line records right after the line it changed,
    // except that removing everything leaves no line at all.
    auto difference = getNumLines() - flags.size();

    // Removing from index 1 on would leave the first flag behind.
    if (getNumLines() == 0)
        flags.clear();
    else if (difference > 0)
        flags.insertMultiple (changedLine + 1, false, difference);
    else if (difference < 0)
        flags.removeRange (changedLine + 1, -difference);

    jassert (flags.size() == getNumLines());
}
} // namespace Framework
