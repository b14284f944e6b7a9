#include "engine/recorder/RecordingFiles.h"

juce::File RecordingFiles::numbered (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    auto file = folder.getChildFile (name + extension);
    for (int number = 2; file.exists(); ++number)
        file = folder.getChildFile (name + " (" + juce::String (number) + ")" + extension);
    return file;
}

juce::File RecordingFiles::temporary (const juce::String& name)
{
    return numbered (juce::File::getSpecialLocation (juce::File::tempDirectory), name, ".wav");
}

namespace
{
/** The framework's own file copy counts bytes into its write buffer and never learns whether they
    reached the disk, so a full disk reads as success. This one checks the final flush too. */
bool copyChecked (const juce::File& from, const juce::File& to)
{
    juce::FileInputStream in (from);
    if (!in.openedOk())
        return false;
    juce::FileOutputStream out (to);
    if (!out.openedOk())
        return false;
    const auto size = from.getSize();
    const bool written = out.writeFromInputStream (in, -1) == size;
    out.flush();
    return written && out.getStatus().wasOk() && to.getSize() == size;
}
} // namespace

bool RecordingFiles::save (const juce::File& recording, const juce::File& destination)
{
    if (!recording.existsAsFile())
        return false;
    if (recording == destination)
        return true;

    juce::TemporaryFile copy (destination, juce::TemporaryFile::useHiddenFile);
    if (!copyChecked (recording, copy.getFile()) || !copy.overwriteTargetFileWithTemporary())
        return false;

    recording.deleteFile();
    return true;
}
