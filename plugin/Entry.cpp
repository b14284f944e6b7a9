#include "plugin/HostParameter.h"

#ifndef VEMO_PLUGIN_IS_SYNTH
    #error "VEMO_PLUGIN_IS_SYNTH selects the deliverable"
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new PluginAudioProcessor (VEMO_PLUGIN_IS_SYNTH ? IPlugin::Synth : IPlugin::Effect);
    HostParameter::addAllTo (*processor);
    return processor;
}
