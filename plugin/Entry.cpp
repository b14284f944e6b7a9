/*
 * Builds the processor in its synth or effect role, adds the host parameters and sets the editor
 * factory; the caller owns the result.
 */
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

#ifndef VEMO_PLUGIN_IS_SYNTH
    #error "VEMO_PLUGIN_IS_SYNTH selects the deliverable"
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new PluginAudioProcessor (VEMO_PLUGIN_IS_SYNTH ? IPlugin::Synth : IPlugin::Effect);
    HostParameter::addAllTo (*processor);
    processor->setEditorFactory (PluginAudioProcessorEditor::create);
    return processor;
}
