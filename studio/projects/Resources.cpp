#include "studio/projects/Resources.h"

namespace Code
{
namespace
{
    juce::File& chosen()
    {
        static juce::File folder;
        return folder;
    }
} // namespace

juce::File Resources::folder()
{
    if (chosen() != juce::File())
        return chosen();

    // The code lies somewhere inside the bundle's "Contents"; its resources beside that code.
    auto f = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    for (; f != f.getParentDirectory(); f = f.getParentDirectory())
        if (f.getFileName() == "Contents" && f.getChildFile ("Resources").isDirectory())
            return f.getChildFile ("Resources");
    return {};
}

void Resources::setFolder (const juce::File& f) { chosen() = f; }
} // namespace Code
