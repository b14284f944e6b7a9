#include "window/studio/StudioHost.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "window/settings/Settings.h"

StudioHost::StudioHost (PluginAudioProcessor& p, juce::Component& w, std::function<void (MiniPlugin::Parameters*)> set,
                        std::function<MiniPlugin::Parameters*()> shown)
    : processor (p)
    , window (w)
    , setControls (std::move (set))
    , shownTable (std::move (shown))
{
}

StudioHost::~StudioHost() = default;

void StudioHost::join (Code::Component* s, Code::Template<5>* p, Settings* page)
{
    studio = s;
    project = p;
    settings = page;
}

IPlugin* StudioHost::plugin() const
{
    if (processor.getSynth() != nullptr)
        return processor.getSynth();
    return processor.getEffect();
}

bool StudioHost::isPluginLoaded() const { return plugin() != nullptr && plugin()->isLoaded(); }

PluginAudioProcessor* StudioHost::getProcessor() const { return &processor; }

MiniPlugin::Parameters* StudioHost::getParameters() { return shownTable ? shownTable() : nullptr; }

void StudioHost::setParameters (MiniPlugin::Parameters* table)
{
    if (setControls)
        setControls (table);
}

bool StudioHost::loadMiniPlugin (const juce::String& name, bool silent)
{
    if (plugin() == nullptr)
        return false;
    // The window lets go of the old table before the processor replaces it, and the old mini
    // plugin's plot goes with it.
    setParameters (nullptr);
    if (studio != nullptr)
        studio->getPlot().clear();
    const bool result = processor.loadMiniPlugin (name.toRawUTF8(), silent);
    setParameters (processor.getControlTable());
    pluginBackground = {};
    processor.getBackground (pluginBackground);
    updatePresetList();
    if (project != nullptr)
        project->reload();
    // Controls that moved or went leave their old place, and the transport panel that follows
    // them its old band, to a paint of the whole window.
    window.repaint();
    return result;
}

void StudioHost::unloadMiniPlugin()
{
    // A debugging run ends before the library it debugs goes.
    if (auto* debugger = studio != nullptr ? studio->getDebugger() : nullptr)
        debugger->stop();
    setParameters (nullptr);
    pluginBackground = {};
    processor.unloadMiniPlugin();
    window.repaint();
}

void StudioHost::sortNaturally (juce::StringArray& names)
{
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b) < 0; });
}

void StudioHost::updatePluginList()
{
    juce::StringArray names;
    processor.getPluginList (names);
    if (studio != nullptr)
        studio->getPluginList (names);
    sortNaturally (names);
    if (settings != nullptr)
        settings->updatePluginList (names);
}

void StudioHost::updatePresetList()
{
    juce::StringArray presets;
    processor.getPresetList (presets);
    if (settings != nullptr)
        settings->updatePresetList (presets);
}

bool StudioHost::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && files[0].endsWith (".png");
}

void StudioHost::filesDropped (const juce::StringArray& files, int, int)
{
    if (studio != nullptr && isInterestedInFileDrag (files))
        studio->background (files[0]);
}
