// An effect plug-in that is the deliverable but for its name: the window's tests load it through
// a VST3 host, to see the window embedded in a host's frame.
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new PluginAudioProcessor (IPlugin::Effect);
    HostParameter::addAllTo (*processor);
    processor->setEditorFactory (PluginAudioProcessorEditor::create);
    return processor;
}
