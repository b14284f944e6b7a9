#pragma once

#include "engine/PluginAudioProcessor.h"
#include "vorla/MiniPluginLayout.h"

/** Control i of the mini plugin as the host sees it: a value in 0..1 over the control's range,
    with an id that stays the same whatever mini plugin is loaded, and the control's name.

    The processor keeps the control's own units; this only maps them, so that a value the host
    echoes back lands exactly where it was. Any thread. */
class HostParameter : public juce::AudioProcessorParameterWithID
{
public:
    HostParameter (PluginAudioProcessor&, int index);

    /** The 128 parameters, added to the processor in index order. */
    static void addAllTo (PluginAudioProcessor&);

    float getValue() const override;
    void setValue (float normalised) override;
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String&) const override;
    bool isAutomatable() const override { return true; }

    /** The control's value in its own units for a normalised value, and back. */
    float toControl (float normalised) const;
    float toNormalised (float controlValue) const;

private:
    PluginAudioProcessor& processor;
    const int index;
};
