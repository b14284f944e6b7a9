#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** The bundle's Resources folder: project templates and the starter archive of projects.
    The plug-in finds it inside its own bundle; a program that carries the studio without a
    bundle (a test, a tool) names the folder with setFolder. Message thread. */
struct Resources
{
    /** An empty File when no Resources folder is known. */
    static juce::File folder();

    /** Overrides the bundle lookup; an empty File returns to it. */
    static void setFolder (const juce::File&);
};
} // namespace Code
