#include "studio/projects/Source.h"

namespace Code
{
bool Source::load (const juce::File& f)
{
    // A load starts afresh: no breakpoint, and a history that begins with the loaded text, so
    // that an undo never brings back what the document held before, another project's file or
    // edits thrown away.
    document.clearBreakpoints();
    file = f;
    const bool found = reload();
    document.clearUndoHistory();
    return found;
}

bool Source::reload()
{
    if (!file.existsAsFile())
    {
        document.clearBreakpoints();
        document.replaceAllContent ({});
        document.setSavePoint();
        return false;
    }
    // The flags go with the old text; those on lines that the new text still has come back.
    juce::Array<int> breakpoints;
    document.getBreakpoints (&breakpoints);
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return false; // unreadable: the document stays as it was
    document.loadFromStream (in, history == History::cleared);
    document.setBreakpoints (breakpoints);
    return true;
}

bool Source::save()
{
    if (!file.exists() && document.getNumCharacters() == 0)
        return true;

    // Written beside the target and moved over it, so the old file survives any failure here.
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (!out.openedOk())
            return false;
        const bool written = document.writeToStream (out);
        out.flush();
        if (!written || out.getStatus().failed())
            return false;
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        return false;
    document.setSavePoint();
    return true;
}

bool Source::hasChanged() const { return document.hasChangedSinceSavePoint(); }
} // namespace Code
