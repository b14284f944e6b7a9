#pragma once

#include "tests/support/Vst3Host.h"

#include <juce_core/juce_core.h>

/** A built deliverable copied into a temporary plug-in folder, with a compiled mini plugin
    installed beside it under the name the deliverable loads by default. The bundle finds its mini
    plugins there, as it would in a user's folder, and never sees the user's own. */
class InstalledBundle
{
public:
    InstalledBundle (const juce::String& deliverable, const juce::String& fixture, const juce::String& miniPlugin)
        : folder (juce::File::createTempFile ("vst3").withFileExtension ({}))
    {
        folder.createDirectory();
        bundle = folder.getChildFile (deliverable + ".vst3");
        Vst3Host::bundle (deliverable).copyDirectoryTo (bundle);
        if (fixture.isNotEmpty())
            juce::File (VEMO_FIXTURES_DIR)
                .getChildFile (fixture + ".dylib")
                .copyFileTo (folder.getChildFile (miniPlugin + ".dylib"));
    }

    ~InstalledBundle() { folder.deleteRecursively(); }

    std::unique_ptr<juce::AudioPluginInstance> load (double rate, int blockSize, juce::String& error) const
    {
        auto instance = Vst3Host::load (bundle, rate, blockSize, error);
        if (instance != nullptr)
            instance->prepareToPlay (rate, blockSize);
        return instance;
    }

    juce::File folder, bundle;
};
