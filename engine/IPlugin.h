#pragma once

#include "engine/Library.h"

#include <juce_graphics/juce_graphics.h>

namespace MiniPlugin
{
struct Parameters;
}

namespace vorla
{
class Graph;
class Console;
} // namespace vorla

/** The plug-in object behind the processor: runs the mini plugin on each block, passes control
    and preset changes on, reads and writes its control table, loads and unloads it and reports
    its errors. The processor makes every call under its plug-in lock. */
class IPlugin
{
public:
    /** The build's plug-in type. */
    enum Type : int
    {
        Effect = 0,
        Synth = 1
    };

    virtual ~IPlugin() = default;

    /** Render thread. One block: inputs are the processor's input copy (left, right, debug),
        outputs left, right and the debug channel. False when the mini plugin failed. */
    virtual bool process (const float** inputs, float** outputs, int samples) = 0;
    virtual void onControl (int index, float value) = 0;
    virtual void onPreset (int index) = 0;

    virtual MiniPlugin::Parameters* getParameters() = 0;
    virtual int getNumParameters() const = 0;
    virtual float getParameter (unsigned index) const = 0;
    virtual void setParameter (unsigned index, float value) = 0;
    virtual juce::String getParameterName (unsigned index) const = 0;
    virtual juce::String getParameterText (unsigned index) const = 0;

    virtual const Library& getLibrary() const = 0;
    virtual bool isLoaded() const = 0;
    virtual bool loadMiniPlugin (const char* name, bool silent) = 0;
    virtual void unloadMiniPlugin() = 0;
    virtual bool reloadMiniPlugin() = 0;
    virtual void getPluginList (juce::StringArray&) = 0;
    virtual void resetError() = 0;
    virtual Library::Error getError() const = 0;

    virtual int getNumPresets() const = 0;
    virtual void setCurrentPreset (int index) = 0;
    virtual juce::String getPresetName (int index) = 0;
    virtual void getPresetList (juce::StringArray&) = 0;

    virtual void setSampleRate (float rate) = 0;
    virtual void getBackground (juce::Image&) = 0;

    virtual const MiniPlugin::Effect* getEffect() const = 0;
    virtual MiniPlugin::Effect* getEffect() = 0;
    virtual bool isEffect() const = 0;
    virtual const MiniPlugin::Synth* getSynth() const = 0;
    virtual MiniPlugin::Synth* getSynth() = 0;
    virtual bool isSynth() const = 0;

    /** Whether the loaded library is a debug build. */
    virtual bool isDebug() const = 0;

    /** Render thread. The mini plugin's debug audio, graph and console; returns the number of
        debug samples. Each out-value is left as it is when the mini plugin offers none. */
    virtual int getDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const = 0;
};
