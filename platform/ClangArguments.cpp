/*
 * Rewrites a fixed list of compiler arguments for this machine in one pass, keeping the order of
 * those that remain, and supplies the inline-namespace prefixes that libc++ and libstdc++ use.
 */
#include "platform/ClangArguments.h"

namespace Platform
{
namespace
{
    const juce::String sdkRoot = "/Library/Developer/CommandLineTools";
    const juce::String sharedInclude = "-I../include";
} // namespace

juce::StringArray completionArguments (const juce::StringArray& fixed, const juce::File& sourceFolder,
                                       const juce::File& includeFolder)
{
    juce::StringArray result;
    for (auto& argument : fixed)
    {
        if (argument.contains (sdkRoot))
            continue;

        // Used only once "-I" is confirmed: with source folder /p/src/a, "-Idsp" becomes
        // "-I/p/src/a/dsp", while "-I/usr/x" passes through unchanged.
        const auto folder = argument.substring (2);
        if (argument == sharedInclude)
            result.add ("-I" + includeFolder.getFullPathName());
        else if (argument.startsWith ("-I") && !juce::File::isAbsolutePath (folder))
            result.add ("-I" + sourceFolder.getChildFile (folder).getFullPathName());
        else
            result.add (argument);
    }
    return result;
}

const juce::StringArray& standardLibraryInlinePrefixes()
{
    static const juce::StringArray prefixes{ "std::__1::", "std::__cxx11::" };
    return prefixes;
}
} // namespace Platform
