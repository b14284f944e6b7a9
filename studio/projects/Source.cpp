#include "studio/projects/Source.h"

namespace Code
{
bool Source::load (const juce::File& f)
{
    // Another file's breakpoints are not this one's, and the history starts with the loaded text:
    // an undo must never bring back what another project's file held.
    if (f != file)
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
        document.replaceAllContent ({});
        document.setSavePoint();
        return false;
    }
    // The same text leaves the document alone, so that its breakpoints and its history stay: every
    // build reloads the sources it has just saved.
    const auto text = file.loadFileAsString();
    if (text != document.getAllContent())
        document.replaceAllContent (text);
    document.setSavePoint();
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
