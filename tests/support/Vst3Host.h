#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads a built .vst3 bundle through JUCE's VST3 host, as a host application would. */
namespace Vst3Host
{
/** The bundle that the build left in the plug-ins folder, e.g. "Orvane". */
juce::File bundle (const juce::String& name);

/** Returns null and fills error when the bundle cannot be loaded. */
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize,
                                                 juce::String& error);
} // namespace Vst3Host
