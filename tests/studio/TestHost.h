#pragma once

#include "studio/Host.h"
#include "tests/studio/TemporaryFolder.h"

/** The window's side of the studio for tests: loads an installed mini plugin by its real library
    (through a copy of its own, as a path still open would give the old code) and asks it for
    `fixtureValue`, which the test projects export. The control table that a load shows is the
    one the test puts in `nextTable`. */
struct TestHost : Code::Host
{
    explicit TestHost (const juce::File& pluginFolder, IPlugin::Type type = IPlugin::Effect)
        : folder (pluginFolder)
        , processor (type)
    {
    }

    bool isPluginLoaded() const override { return loaded; }
    PluginAudioProcessor* getProcessor() const override { return &processor; }
    MiniPlugin::Parameters* getParameters() override { return table.get(); }
    void setParameters (MiniPlugin::Parameters*) override {}

    bool loadMiniPlugin (const juce::String& name, bool) override
    {
        ++loads;
        unloadMiniPlugin();
        --unloads;
        const auto file = folder.getChildFile (name + ".dylib");
        const auto copy = copies.getFile().getChildFile (juce::String (loads) + ".so");
        if (!file.existsAsFile() || !file.copyFileTo (copy) || !library.open (copy.getFullPathName()))
            return false;
        auto function = reinterpret_cast<int (*)()> (library.getFunction ("fixtureValue"));
        if (function == nullptr)
            return false;
        value = function();
        loaded = true;
        *table = *nextTable;
        return true;
    }

    void unloadMiniPlugin() override
    {
        ++unloads;
        library.close();
        loaded = false;
        value = -1;
        table->count = 0;
        for (auto& c : table->controls)
            c.type = 0;
    }

    juce::File folder;
    mutable PluginAudioProcessor processor;
    std::unique_ptr<MiniPlugin::Parameters> table = std::make_unique<MiniPlugin::Parameters>();
    std::unique_ptr<MiniPlugin::Parameters> nextTable = std::make_unique<MiniPlugin::Parameters>();
    juce::DynamicLibrary library;
    TemporaryFolder copies{ "loaded" };
    bool loaded = false;
    int value = -1;
    int loads = 0;
    int unloads = 0;
};
