#include "window/studio/StudioPart.h"

StudioPart::StudioPart (PluginAudioProcessor& processor, juce::Component& window,
                        std::function<void (MiniPlugin::Parameters*)> setControls,
                        std::function<MiniPlugin::Parameters*()> shownTable, juce::ComboBox::Listener* boxes,
                        juce::Button::Listener* buttons, juce::Slider::Listener* loadListener)
    : project (processor.type, nullptr)
    , host (processor, window, std::move (setControls), std::move (shownTable))
    , studio (processor.type, project, &host)
    // The page reads the studio's view as it is built, so the studio is joined to the host first.
    , settings ((host.join (&studio, &project, nullptr), host), boxes, buttons, loadListener)
{
    host.join (&studio, &project, &settings);
    host.updatePresetList();
    host.updatePluginList();
}
