#pragma once

#include "framework-extensions/CodeDocument.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace Code
{
/** One project file and the code document that the studio edits it in. Message thread only. */
struct Source
{
    /** Whether a reload from disk can be undone. The background keeps no history: its text is a
        whole picture, replaced whole and never typed. */
    enum class History
    {
        kept,
        cleared
    };

    /** Line breaks typed into the document are saved as the templates have them: one line feed. */
    explicit Source (History h = History::kept)
        : history (h)
    {
        document.setNewLineCharacters ("\n");
    }

    juce::File file;
    const History history;

    Framework::CodeDocument document;

    /** Binds the file and reloads it; breakpoints go and the undo history starts afresh. False
        when the file is missing. */
    bool load (const juce::File&);

    /** Replaces the text with the file's content and marks the save point; breakpoints on lines
        that the new text still has stay. The replacement is one undoable change unless the
        history is `cleared`. A missing file empties the document, with no breakpoint, and
        returns false; an unreadable one leaves it as it was. */
    bool reload();

    /** Writes the document's text. The file is replaced only by a complete new one, so a failed
        write leaves the old file whole and the document marked as changed. A file that does not
        exist and whose document is empty stays absent. Returns false when the write failed. */
    bool save();

    /** The document differs from what was last loaded or saved. */
    bool hasChanged() const;

    /** Appends { file, line } for each flagged line, in ascending order; returns how many. */
    template <typename Breakpoints>
    int getBreakpoints (Breakpoints& list) const
    {
        juce::Array<int> lines;
        document.getBreakpoints (&lines);
        for (int line : lines)
            list.add ({ file, line });
        return lines.size();
    }
};
} // namespace Code
