#pragma once

#include <juce_core/juce_core.h>

/** Where this deliverable's bundle lies: the bundle itself, its Resources and the folder that holds
    it (where the built mini plugins go).

    A VST3 plug-in's code lies in X.vst3/Contents/<arch>-linux/X.so; the standalone program X lies
    beside X.vst3 and uses that bundle. The bundle is found from the code that is running, so a
    bundle copied to another folder finds itself there. Any thread. */
class PluginBundle
{
public:
    /** The bundle folder (X.vst3); a non-existent file when it cannot be found. The identifier
        ("audio.vemo.synth" or "audio.vemo.effect") names the deliverable whose bundle is wanted;
        each deliverable's code lies in its own bundle, so the running code's bundle is that one. */
    static juce::File find (const juce::String& identifier);

    /** The bundle's Resources folder. */
    static juce::File resources (const juce::String& identifier);

    /** The folder that holds the bundle. */
    static juce::File folderHolding (const juce::String& identifier);

    /** For programs that run outside any bundle, such as tests: every lookup answers this bundle
        instead. An empty file returns to the normal lookup. */
    static void useBundleAt (const juce::File& bundle);

    /** The bundle that a program file belongs to: the .vst3 that encloses a plug-in's library, or
        the .vst3 named after a program that lies beside it. */
    static juce::File forImage (const juce::File& image);
};
