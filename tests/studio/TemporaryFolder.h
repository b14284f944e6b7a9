#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder in the temporary folder, removed with everything in it. */
struct TemporaryFolder
{
    explicit TemporaryFolder (const juce::String& stem)
        : folder (juce::File::createTempFile (stem).withFileExtension ({}))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File getFile() const { return folder; }

    const juce::File folder;
};
