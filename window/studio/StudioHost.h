#pragma once

#include "studio/pane/Component.h"

#include <functional>

class Settings;

/** The window's side of the studio: loading a mini plugin through it also rebuilds what the window
    shows of it (controls, background, preset names), reloads the project's sources and repaints
    the window, and so does unloading. The window owns one and hands it to the studio and to the
    Settings page as their Host, so that every load and unload shows in the window whoever asked
    for it. Message thread. */
class StudioHost : public Code::Host
{
public:
    /** `window` is repainted after each load and unload; `setControls` rebuilds the window's
        controls from a table (null: none); `shownTable` is the table the window shows now. */
    StudioHost (PluginAudioProcessor&, juce::Component& window,
                std::function<void (MiniPlugin::Parameters*)> setControls,
                std::function<MiniPlugin::Parameters*()> shownTable);
    virtual ~StudioHost();

    /** The window's studio, project model and Settings page, once they exist. */
    void join (Code::Component* studio, Code::Template<5>* project, Settings* settings);

    bool isPluginLoaded() const override;
    PluginAudioProcessor* getProcessor() const override;
    MiniPlugin::Parameters* getParameters() override;
    void setParameters (MiniPlugin::Parameters*) override;
    bool loadMiniPlugin (const juce::String& name, bool silent) override;
    void unloadMiniPlugin() override;

    /** Built mini plugins and this build's projects, sorted naturally, to the Settings page. */
    void updatePluginList();
    void updatePresetList();

    /** One file whose name ends in ".png" exactly. */
    static bool isInterestedInFileDrag (const juce::StringArray& files);
    /** The dropped picture becomes the open project's "Background" source. */
    void filesDropped (const juce::StringArray& files, int x, int y);

    /** The built list before sorting and the sort: exposed so the page's order can be checked. */
    static void sortNaturally (juce::StringArray&);

    /** The loaded mini plugin's picture, which the window paints behind its controls. */
    juce::Image pluginBackground;

    Code::Component* getStudio() const noexcept { return studio; }
    Code::Template<5>* getProject() const noexcept { return project; }

private:
    IPlugin* plugin() const;

    PluginAudioProcessor& processor;
    juce::Component& window;
    std::function<void (MiniPlugin::Parameters*)> setControls;
    std::function<MiniPlugin::Parameters*()> shownTable;
    Code::Component* studio = nullptr;
    Code::Template<5>* project = nullptr;
    Settings* settings = nullptr;
};
