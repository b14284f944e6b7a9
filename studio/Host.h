#pragma once

#include "engine/PluginAudioProcessor.h"
#include "vorla/MiniPluginLayout.h"

#include <juce_core/juce_core.h>

namespace Code
{
/** The plug-in window as the studio sees it: the studio reaches the processor and the mini
    plugin's controls only through this, and never opens a mini-plugin library itself.
    The window implements it. Message thread. */
class Host
{
public:
    /** A mini plugin is loaded now. */
    virtual bool isPluginLoaded() const = 0;

    /** Never null while the studio exists. */
    virtual PluginAudioProcessor* getProcessor() const = 0;

    /** The control table that the window shows: that of the loaded mini plugin. */
    virtual MiniPlugin::Parameters* getParameters() = 0;

    /** Rebuilds the window's controls from a table. */
    virtual void setParameters (MiniPlugin::Parameters*) = 0;

    /** Loads the built library of that name; afterwards the window has rebuilt its controls and
        reloaded the project's sources from disk. silent = false shows a failed load's message. */
    virtual bool loadMiniPlugin (const juce::String& name, bool silent) = 0;

    /** Ends a debug session, clears the controls and unloads the library. */
    virtual void unloadMiniPlugin() = 0;

protected:
    /** The studio only borrows the window and never deletes it through this interface. */
    ~Host() = default;
};
} // namespace Code
