/*
 * Presents the processor's controls to the host as parameters in 0..1. No value is stored here:
 * reads and writes go to the processor by index, and the range is fetched for each conversion, so
 * a changed range takes effect at once.
 */
#include "plugin/HostParameter.h"

// The id counts from 0 and the name from 1: index 0 is "control0", shown as "Control 1".
HostParameter::HostParameter (PluginAudioProcessor& p, int i)
    : AudioProcessorParameterWithID (juce::ParameterID ("control" + juce::String (i), 1),
                                     "Control " + juce::String (i + 1))
    , processor (p)
    , index (i)
{
}

void HostParameter::addAllTo (PluginAudioProcessor& p)
{
    // The processor takes ownership of each parameter.
    for (int i = 0; i < MiniPlugin::maxControls; ++i)
        p.addParameter (new HostParameter (p, i));
}

float HostParameter::toNormalised (float controlValue) const
{
    return PluginAudioProcessor::normalise (processor.getParameterRange (index), controlValue);
}

float HostParameter::toControl (float normalised) const
{
    return PluginAudioProcessor::denormalise (processor.getParameterRange (index), normalised);
}

float HostParameter::getValue() const { return processor.getHostValue (index); }

void HostParameter::setValue (float normalised)
{
    // The host echoes what it was told; mapping that back could move the value by a rounding step.
    if (normalised == getValue())
        return;
    processor.setHostValue (index, normalised);
}

juce::String HostParameter::getName (int maximumLength) const
{
    auto name = const_cast<PluginAudioProcessor&> (processor).getParameterName (index);
    // A control without a name still gets a label, before the cut to the host's length.
    if (name.isEmpty())
        name = "Control " + juce::String (index + 1);
    return name.substring (0, maximumLength);
}

juce::String HostParameter::getText (float normalised, int maximumLength) const
{
    return juce::String (toControl (normalised), 2).substring (0, maximumLength);
}

float HostParameter::getValueForText (const juce::String& text) const { return toNormalised (text.getFloatValue()); }
