#pragma once

#include <juce_core/juce_core.h>

/** What the test process holds open: its file descriptors and the mapped files below a folder. A
    cycle that ends where it began leaves both counts where they were. */
namespace OpenFiles
{
inline int descriptors()
{
    return juce::File ("/proc/self/fd").getNumberOfChildFiles (juce::File::findFilesAndDirectories);
}

/** The distinct files below `folder` that are mapped into the process (loaded libraries). */
inline int mappedBelow (const juce::File& folder)
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/maps").loadFileAsString());
    juce::StringArray files;
    const auto prefix = folder.getFullPathName() + "/";
    for (auto& line : lines)
    {
        const auto at = line.indexOf (prefix);
        if (at >= 0)
            files.addIfNotAlreadyThere (line.substring (at));
    }
    return files.size();
}
} // namespace OpenFiles
