#pragma once

#include "platform/PluginBundle.h"

#include <juce_core/juce_core.h>

/** A temporary folder that stands for the one holding the plug-in bundle: the engine looks for its
    mini plugins here while the object lives. Fixtures are installed under the names the engine
    asks for. */
class MiniPluginFolder
{
public:
    MiniPluginFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("plugins", ""))
    {
        folder.createDirectory();
        PluginBundle::useBundleAt (folder.getChildFile ("Host.vst3"));
    }

    ~MiniPluginFolder()
    {
        PluginBundle::useBundleAt ({});
        folder.deleteRecursively();
    }

    /** Copies the compiled fixture `fixture` in as "<name>.dylib". */
    juce::File install (const juce::String& fixture, const juce::String& name) const
    {
        auto target = folder.getChildFile (name + ".dylib");
        fixtureFile (fixture).copyFileTo (target);
        return target;
    }

    static juce::File fixtureFile (const juce::String& fixture)
    {
        return juce::File (VEMO_FIXTURES_DIR).getChildFile (fixture + ".dylib");
    }

    /** Every file in the folder, by name. */
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (auto& f : folder.findChildFiles (juce::File::findFiles, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    const juce::File folder;
};
