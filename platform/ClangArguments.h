#pragma once

#include <juce_core/juce_core.h>

/** What this machine needs of the arguments that completion hands to libclang. */
namespace Platform
{
/** Turns the fixed completion arguments into ones that work here. Include folders become absolute,
    so headers are found whatever the process's working directory is and however deep the project
    lies under "src": "../include" means the project root's shared include folder, any other relative
    folder is taken from the project's own folder. The macOS SDK folders, which don't exist here, are
    left out. */
juce::StringArray completionArguments (const juce::StringArray& fixed, const juce::File& sourceFolder,
                                       const juce::File& includeFolder);

/** The prefixes that the standard library's inline namespace puts before "std::" names here. */
const juce::StringArray& standardLibraryInlinePrefixes();
} // namespace Platform
