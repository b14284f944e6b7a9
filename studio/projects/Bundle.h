#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** Where the plug-in's bundle is: its Resources folder (project templates and the starter archive)
    and the folder that holds the bundle, where built mini plugins are installed.

    The plug-in finds both from its own code's location. A program that carries the studio without
    a bundle (a test, a tool) names them with setFolders. Message thread. */
struct Bundle
{
    /** An empty File when no Resources folder is known. */
    static juce::File resources();

    /** The folder that holds the bundle. */
    static juce::File parentFolder();

    /** Overrides the lookup; empty Files return to it. */
    static void setFolders (const juce::File& resources, const juce::File& parentFolder);
};
} // namespace Code
