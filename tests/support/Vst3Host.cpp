/*
 * Finds a built bundle by name and creates an instance of the first plug-in that JUCE's VST3
 * format reports in it.
 */
#include "tests/support/Vst3Host.h"

namespace Vst3Host
{
juce::File bundle (const juce::String& name) { return juce::File (VEMO_PLUGINS_DIR).getChildFile (name + ".vst3"); }

std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& file, double sampleRate, int blockSize,
                                                 juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, file.getFullPathName());
    if (found.isEmpty())
    {
        error = "no plug-in found in " + file.getFullPathName();
        return nullptr;
    }
    // From here the format itself fills error; the message above covers only a scan that found
    // nothing.
    return format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}
} // namespace Vst3Host
