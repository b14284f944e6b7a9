#include "engine/PluginAudioProcessor.h"

PluginAudioProcessor::PluginAudioProcessor (Type t)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , type (t)
{
}

const juce::String PluginAudioProcessor::getName() const { return type == Type::synth ? "Orvane" : "Tuvane"; }

void PluginAudioProcessor::prepareToPlay (double, int) {}

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
