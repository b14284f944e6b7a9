/*
 * Finds the bundle's folders by climbing from the running code's file to the nearest folder named
 * "Contents". Folders named through setFolders are kept in one static pair and win over the climb,
 * each on its own.
 */
#include "studio/projects/Bundle.h"

namespace Code
{
namespace
{
    struct Chosen
    {
        juce::File resources, parent;
    };

    Chosen& chosen()
    {
        static Chosen folders;
        return folders;
    }

    /** The bundle's "Contents" folder: the code lies somewhere inside it. */
    juce::File contents()
    {
        auto f = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
        // The root folder is its own parent, which ends the climb when no "Contents" turns up.
        for (; f != f.getParentDirectory(); f = f.getParentDirectory())
            if (f.getFileName() == "Contents")
                return f;
        return {};
    }
} // namespace

juce::File Bundle::resources()
{
    if (chosen().resources != juce::File())
        return chosen().resources;
    const auto c = contents();
    if (c != juce::File() && c.getChildFile ("Resources").isDirectory())
        return c.getChildFile ("Resources");
    return {};
}

juce::File Bundle::parentFolder()
{
    if (chosen().parent != juce::File())
        return chosen().parent;
    const auto c = contents();
    // The first step up from "Contents" is the bundle itself, the second the folder around it.
    if (c != juce::File())
        return c.getParentDirectory().getParentDirectory();
    // A program outside any bundle keeps its mini plugins beside itself.
    return juce::File::getSpecialLocation (juce::File::currentApplicationFile).getParentDirectory();
}

void Bundle::setFolders (const juce::File& resources, const juce::File& parent) { chosen() = { resources, parent }; }
} // namespace Code
