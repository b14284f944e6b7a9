#pragma once

#include "platform/PluginBundle.h"

#include <juce_audio_formats/juce_audio_formats.h>

/** A temporary folder that stands for the one holding the plug-in bundle: the engine looks for its
    mini plugins here while the object lives. Fixtures are installed under the names the engine
    asks for. */
class MiniPluginFolder
{
public:
    MiniPluginFolder()
        : folder (juce::File::createTempFile ("plugins").withFileExtension ({}))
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

    /** Writes a float WAV of one constant value into the bundle's Resources, where the processor
        finds its example audio, so that the example audio's part of a block is known exactly. */
    bool writeExampleAudio (const char* name, float value, int frames) const
    {
        const auto resources = PluginBundle::resources ("audio.vemo.effect");
        resources.createDirectory();
        const auto file = resources.getChildFile (name);
        file.deleteFile();
        juce::AudioBuffer<float> samples (2, frames);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (samples.getWritePointer (c), value, frames);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 32, {}, 0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (samples, 0, frames);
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
