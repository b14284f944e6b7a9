#include "studio/projects/ProjectFolder.h"

#include "platform/PluginBundle.h"

namespace Code
{
juce::File GetProjectFolder()
{
    auto root = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");
    if (root.exists())
        return root;

    // Each deliverable carries its own starter archive, in the bundle its code runs from.
    const auto resources = PluginBundle::resources ({});
    if (!resources.isDirectory())
        return root;

    juce::MemoryBlock data;
    if (!resources.getChildFile ("vorla_mac.zip").loadFileAsData (data) || data.isEmpty())
        return root;

    juce::MemoryInputStream stream (data, false);
    juce::ZipFile archive (stream);
    if (archive.getNumEntries() > 0)
        archive.uncompressTo (root, false);
    return root;
}
} // namespace Code
