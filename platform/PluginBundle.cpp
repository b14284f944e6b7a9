/*
 * Works out the bundle folder from the path of the binary that contains this code. find answers
 * with the override if one is set, and otherwise passes the running image to forImage; resources
 * and folderHolding build on its result. The override is shared between threads, so it is read and
 * written under overrideLock.
 */
#include "platform/PluginBundle.h"

#include <dlfcn.h>
#include <mutex>

namespace
{
std::mutex overrideLock;
juce::File overrideBundle;

juce::File runningImage()
{
    Dl_info info{};
    // The address of this static lies in the library or program this code is linked into, so
    // dladdr names that file rather than the host that loaded it.
    static int anchor = 0;
    if (dladdr (&anchor, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (info.dli_fname));
}
} // namespace

juce::File PluginBundle::forImage (const juce::File& image)
{
    const auto archFolder = image.getParentDirectory();
    const auto contents = archFolder.getParentDirectory();
    const auto bundle = contents.getParentDirectory();
    // /p/X.vst3/Contents/x86_64-linux/X.so gives /p/X.vst3, while a program /p/X fails this test
    // and gets /p/X.vst3 from its own name.
    if (archFolder.getFileName().endsWith ("-linux") && contents.getFileName() == "Contents"
        && bundle.getFileName().endsWith (".vst3"))
        return bundle;

    return image.getParentDirectory().getChildFile (image.getFileNameWithoutExtension() + ".vst3");
}

juce::File PluginBundle::find (const juce::String&)
{
    {
        std::lock_guard<std::mutex> guard (overrideLock);
        if (overrideBundle != juce::File())
            return overrideBundle;
    }
    const auto image = runningImage();
    if (image == juce::File())
        return {};
    return forImage (image);
}

juce::File PluginBundle::resources (const juce::String& identifier)
{
    return find (identifier).getChildFile ("Contents").getChildFile ("Resources");
}

juce::File PluginBundle::folderHolding (const juce::String& identifier)
{
    return find (identifier).getParentDirectory();
}

void PluginBundle::useBundleAt (const juce::File& bundle)
{
    std::lock_guard<std::mutex> guard (overrideLock);
    overrideBundle = bundle;
}
