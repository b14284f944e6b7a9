#pragma once

#include "framework-extensions/CodeDocument.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace Code
{
/** One project file and the code document that the studio edits it in. Message thread only. */
struct Source
{
    juce::File file;
    /** Line breaks typed into the document are saved as the templates have them: one line feed. */
    Source() { document.setNewLineCharacters ("\n"); }

    Framework::CodeDocument document;

    /** Binds the file, forgets the undo history, then reloads. False when the file is missing. */
    bool load (const juce::File&);

    /** Replaces the text with the file's content as one undoable change and marks the save point.
        A missing file empties the document and returns false. */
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
