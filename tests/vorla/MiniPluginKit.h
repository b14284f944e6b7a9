#pragma once

#include "engine/PluginAudioProcessor.h"

#include <juce_core/juce_core.h>

/** The starter archive as the build packed it, unpacked into a fresh project root, and a folder
    beside a stand-in bundle where built mini plugins are installed for the engine to load. Mini
    plugins are built the way the studio builds them: the same clang++ command lines, each run
    in the project's folder. */
class MiniPluginKit
{
public:
    MiniPluginKit();
    ~MiniPluginKit();

    juce::File root() const { return base.getChildFile ("Vorla Projects"); }
    juce::File plugins() const { return base.getChildFile ("plugins"); }
    juce::File src() const { return root().getChildFile ("src"); }

    /** A project of the archive: its name under "src", its kind and its language. */
    struct Project
    {
        juce::String relativeName;
        bool synth = false;
        bool vorla = false;

        juce::String shortName() const { return relativeName.fromLastOccurrenceOf ("/", false, false); }
    };

    /** Every project under "src", in both languages where it has both. */
    std::vector<Project> projects() const;

    /** Compiles and links the project (include.o first, when it is missing) with warnings on;
        installs the library as `installAs`.dylib beside the bundle. Returns what the compiler
        printed, or the reason it failed, in `output`. */
    bool build (const Project&, bool debug, const juce::String& installAs, juce::String& output);

    /** Runs one clang++ step in `folder` through this machine's toolchain translation. */
    static bool run (const juce::File& folder, const juce::StringArray& arguments, juce::String& output);

private:
    juce::StringArray options (const juce::File& folder, const juce::String& name, bool debug) const;

    juce::File base;
};

/** One processor of the engine with a mini plugin loaded, driven block by block. */
class Render
{
public:
    static constexpr int blockSize = 512;

    Render (IPlugin::Type type, const juce::String& name, double rate);

    PluginAudioProcessor processor;
    const double rate;

    /** Renders `seconds` of output for this input (left = right), with the MIDI at sample 0 of
        the first block; returns the left channel. */
    std::vector<float> play (double seconds, const std::function<float (int)>& input = {},
                             const juce::MidiBuffer& midi = {});

    bool loaded() const;
};
