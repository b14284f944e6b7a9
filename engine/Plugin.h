#pragma once

#include "engine/IPlugin.h"
#include "engine/MiniPluginKind.h"
#include "engine/WarningBox.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <type_traits>

/** The part of the plug-in object that depends only on the mini plugin's object layout and its
    library: the control table, presets, lists and errors, and the host operations that the synth
    host and the effect host perform alike. Object is MiniPlugin::Synth or MiniPlugin::Effect. */
template <typename Object>
class Plugin : public IPlugin
{
public:
    using Kind = MiniPluginKind<Object>;
    static constexpr bool synthKind = std::is_same_v<Object, MiniPlugin::Synth>;

    Plugin()
        : library (!synthKind)
    {
    }
    ~Plugin() override { Plugin::unloadMiniPlugin(); }

    MiniPlugin::Parameters* getParameters() override { return MiniPluginObject::parameters (effectObject()); }
    int getNumParameters() const override { return MiniPlugin::maxControls; }

    float getParameter (unsigned index) const override
    {
        auto* control = controlAt (index);
        return control != nullptr ? control->value : 0.0f;
    }

    void setParameter (unsigned index, float value) override
    {
        if (auto* control = controlAt (index))
            control->value = value < control->min ? control->min : (value > control->max ? control->max : value);
    }

    juce::String getParameterName (unsigned index) const override
    {
        auto* control = controlAt (index);
        return control != nullptr ? MiniPluginObject::text (control->name, MiniPlugin::nameLength) : juce::String();
    }

    juce::String getParameterText (unsigned index) const override { return juce::String (getParameter (index), 2); }

    const Library& getLibrary() const override { return library; }
    bool isLoaded() const override { return object != nullptr; }

    void unloadMiniPlugin() override
    {
        if (auto* old = object)
        {
            object = nullptr;
            library.destroy (reinterpret_cast<MiniPlugin::Effect*> (old));
        }
        library.close();
    }

    bool reloadMiniPlugin() override { return loadMiniPlugin (nullptr, false); }
    void getPluginList (juce::StringArray& list) override { library.listPlugins (list); }
    void resetError() override { library.setError (Library::none); }
    Library::Error getError() const override { return library.getError(); }

    int getNumPresets() const override
    {
        return object != nullptr ? MiniPluginObject::presetCount (effectObject()) : 0;
    }

    void setCurrentPreset (int index) override
    {
        if (object == nullptr || index < 0 || index >= MiniPlugin::maxPresets)
            return;
        const auto& preset = MiniPluginObject::state (effectObject()).presets[index];
        const int n = std::min (MiniPluginObject::valueCount (preset), getNumParameters());
        for (int j = 0; j < n; ++j)
            setParameter ((unsigned) j, preset.values[j]);
        onPreset (index);
    }

    juce::String getPresetName (int index) override
    {
        if (object == nullptr || index < 0 || index >= MiniPlugin::maxPresets)
            return "Invalid";
        return MiniPluginObject::text (MiniPluginObject::state (effectObject()).presets[index].name,
                                       MiniPlugin::nameLength);
    }

    void getPresetList (juce::StringArray& list) override
    {
        list.clear();
        for (int j = 0; j < getNumPresets(); ++j)
            list.add (getPresetName (j));
    }

    void getBackground (juce::Image&) override
    {
        // A mini-plugin library carries no background image.
        if (!library.isOpen())
            library.setError (Library::notFound);
    }

    const MiniPlugin::Effect* getEffect() const override
    {
        return reinterpret_cast<const MiniPlugin::Effect*> (object);
    }
    MiniPlugin::Effect* getEffect() override { return effectObject(); }
    bool isEffect() const override { return getEffect() != nullptr; }

    // An effect library's object is never a synth object: the host cannot see the dynamic type of
    // an object compiled into another program, and effect libraries create effect objects.
    const MiniPlugin::Synth* getSynth() const override
    {
        if constexpr (synthKind)
            return object;
        else
            return nullptr;
    }
    MiniPlugin::Synth* getSynth() override
    {
        if constexpr (synthKind)
            return object;
        else
            return nullptr;
    }
    bool isSynth() const override { return getSynth() != nullptr; }

    void onControl (int index, float value) override
    {
        if (object != nullptr && library.getError() != Library::crashed)
            library.call (Kind::onControl, Kind::onControlName, object, index, value);
    }

    void onPreset (int index) override
    {
        if (object != nullptr && library.getError() != Library::crashed)
            library.call (Kind::onPreset, Kind::onPresetName, object, index);
    }

    /** The object learns the rate through its own setter, called directly. An exception from it
        must not end the host: it is reported and counts as a crash. */
    void setSampleRate (float rate) override
    {
        if (object != nullptr)
            if (!library.guardedCall ("setSampleRate", [&] { MiniPluginObject::setSampleRate (effectObject(), rate); }))
                library.setError (Library::crashed);
    }

    bool isDebug() const override { return (version & debugBuildBit) != 0; }

    int getDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const override
    {
        return getDebugDataBeyond (0, audio, graph, console);
    }

    /** The word "getVersion" returned at the last load; bit 24 marks a debug build. */
    int getVersion() const noexcept { return version; }
    static constexpr int debugBuildBit = 1 << 24;

protected:
    /** The load steps both hosts share: the new name, the file, its copy opened, its version.
        False, with the kind's message box unless silent, when the file is missing or won't open. */
    bool openLibrary (const char* name, bool silent, WarningBox::Wait wait)
    {
        if (object != nullptr)
            unloadMiniPlugin();
        if (name != nullptr)
            library.setName (name);

        char file[Library::pathCapacity];
        if (!library.getPluginPath (file, sizeof (file)))
        {
            object = nullptr;
            if (!silent)
                WarningBox::show (Kind::boxTitle, Kind::notFoundText, wait);
            return false;
        }
        if (!library.load (file))
        {
            object = nullptr;
            if (!silent)
                WarningBox::show (Kind::boxTitle, miniPluginFailedText, wait);
            return false;
        }
        version = library.getVersion();
        return true;
    }

    /** One block through the mini plugin's process function; without an object, or once it has
        crashed, the input passes through (in a synth, the voices' own sine). */
    bool processThroughLibrary (const float** inputs, float** outputs, int samples)
    {
        if (object != nullptr && library.getError() != Library::crashed)
            return library.call (Kind::process, Kind::processName, object, inputs, outputs, samples) == Library::none;

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::copy (outputs[c], inputs[c], samples);
        return true;
    }

    /** Render thread. The debug data that the debug link did not give (`count` samples, and
        whatever out-value is still null) comes from the mini plugin itself; when the link gave
        samples, a graph and a console, the mini plugin is not asked at all. */
    int getDebugDataBeyond (int count, const float** audio, vorla::Graph** graph, vorla::Console** console) const
    {
        const bool wantsGraph = graph != nullptr && *graph == nullptr;
        const bool wantsConsole = console != nullptr && *console == nullptr;
        if (count != 0 && graph != nullptr && console != nullptr && !wantsGraph && !wantsConsole)
            return count;
        if (object == nullptr || library.getError() == Library::crashed)
            return count;
        const bool wantsAudio = audio != nullptr && *audio == nullptr;
        int own = 0;
        library.getDebugData (object, wantsAudio ? audio : nullptr, count == 0 ? &own : nullptr,
                              wantsGraph ? reinterpret_cast<void**> (graph) : nullptr,
                              wantsConsole ? reinterpret_cast<void**> (console) : nullptr);
        return count != 0 ? count : std::max (own, 0);
    }

    MiniPlugin::Effect* effectObject() const noexcept { return reinterpret_cast<MiniPlugin::Effect*> (object); }

    MiniPlugin::Control* controlAt (unsigned index) const noexcept
    {
        auto* table = MiniPluginObject::parameters (effectObject());
        if (table == nullptr || index >= (unsigned) MiniPluginObject::controlCount (*table))
            return nullptr;
        return &table->controls[index];
    }

    Object* object = nullptr;
    Library library;
    int version = 0;
};
