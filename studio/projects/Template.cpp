/*
 * Keeps one project's sources in step with their files under "src". Loading splits the relative
 * name into folder and short name, derives the file names from the type's suffixes, then loads
 * each slot and the background. The length of that name list bounds the loops over the sources.
 * Creating a project only writes files from templates and sets the name; the sources stay as they
 * are until a load.
 */
#include "studio/projects/Template.h"

#include "platform/PluginBundle.h"
#include "studio/projects/BundleIdentifier.h"
#include "studio/projects/ProjectFolder.h"
#include "studio/projects/Suffixes.h"

namespace Code
{
template <int N>
Template<N>::Template (IPlugin::Type t, const char* initialName)
    : type (t)
{
    load (initialName != nullptr ? initialName : (type == IPlugin::Synth ? "MySynth" : "MyEffect"));
}

template <int N>
void Template<N>::load (const char* relativeName)
{
    const auto relative = juce::String::fromUTF8 (relativeName);
    const auto src = GetProjectFolder().getChildFile ("src");
    if (relative.contains ("/"))
    {
        // "examples/Fuzz" gives the folder "src/examples" and the name "Fuzz"; only the last slash
        // separates the two.
        folder = src.getChildFile (relative.upToLastOccurrenceOf ("/", false, false));
        name = relative.fromLastOccurrenceOf ("/", false, false);
    }
    else
    {
        folder = src;
        name = relative;
    }
    // Must precede init(), which reads both the slot count and the file names from this list.
    initFilenames (name);
    init (folder);
}

template <int N>
void Template<N>::updateBreakpoints()
{
    breakpoints.clear();
    for (int i = 0; i < fileCount(); ++i)
        sources[i].getBreakpoints (breakpoints);
}

template <int N>
void Template<N>::initFilenames (const juce::String& shortName)
{
    filenames.clear();
    for (auto& suffix : suffixesFor (type))
        filenames.add (shortName + suffix);
    jassert (filenames.size() <= N);
}

template <int N>
void Template<N>::init (const juce::File& f)
{
    folder = f;
    breakpoints.clear();
    for (int i = 0; i < fileCount(); ++i)
        sources[i].load (folder.getChildFile (filenames[i]));
    background.load (folder.getChildFile ("Background"));
}

template <int N>
bool Template<N>::save()
{
    bool ok = true;
    for (int i = 0; i < fileCount(); ++i)
        ok = sources[i].save() && ok;
    if (background.document.getNumCharacters() > 0)
        ok = background.save() && ok;
    return ok;
}

template <int N>
void Template<N>::reload()
{
    for (int i = 0; i < fileCount(); ++i)
        sources[i].reload();
    background.reload();
}

template <int N>
bool Template<N>::hasUnsavedSources() const
{
    for (int i = 0; i < fileCount(); ++i)
        if (sources[i].hasChanged())
            return true;
    return false;
}

template <int N>
juce::String Template<N>::templateBase() const
{
    return type == IPlugin::Synth ? "MySynth" : "MyEffect";
}

template <int N>
bool Template<N>::create (const char* relativeName, Mode mode)
{
    const auto relative = juce::String::fromUTF8 (relativeName);
    const auto suffixes = suffixesFor (type);
    const auto src = GetProjectFolder().getChildFile ("src");
    // The Vorla source is the last suffix, so the other branch stops one short of the end.
    if (mode == ModeBit::vorla)
        loadTemplate (src, relative, suffixes[suffixes.size() - 1]);
    else
        for (int i = 0; i < suffixes.size() - 1; ++i)
            loadTemplate (src, relative, suffixes[i]);
    name = relative.fromLastOccurrenceOf ("/", false, false);
    return true;
}

template <int N>
bool Template<N>::loadTemplate (const juce::File& src, const juce::String& relativeName, const juce::String& suffix)
{
    const auto base = templateBase();
    juce::MemoryBlock data;
    loadResource (base + suffix, data, "txt");
    const auto shortName = relativeName.fromLastOccurrenceOf ("/", false, false);
    // Every occurrence of the base name changes, also inside longer words: for a synth "Fuzz",
    // "MySynthNote" becomes "FuzzNote", matching its file name.
    const auto text = data.toString().replace (base, shortName);

    const auto target = src.getChildFile (relativeName + suffix);
    if (target.exists())
        return false;
    if (!target.getParentDirectory().createDirectory())
        return false;
    // The null line ending keeps the template's own line breaks.
    return target.replaceWithText (text, false, false, nullptr);
}

template <int N>
bool Template<N>::loadResource (const juce::String& fileName, juce::MemoryBlock& data, const char*)
{
    const auto resources = PluginBundle::resources (bundleIdentifier (type));
    if (!resources.isDirectory())
        return false;
    data.reset();
    const auto file = resources.getChildFile (fileName);
    if (file.existsAsFile())
        file.loadFileAsData (data);
    return true;
}

// The member definitions are visible only here, so another slot count needs its own instantiation.
template class Template<5>;
} // namespace Code
