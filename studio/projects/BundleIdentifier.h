#pragma once

#include "engine/IPlugin.h"

#include <juce_core/juce_core.h>

namespace Code
{
/** The bundle identifier of the deliverable of a plug-in type. */
inline juce::String bundleIdentifier (IPlugin::Type type)
{
    return type == IPlugin::Synth ? "audio.vemo.synth" : "audio.vemo.effect";
}
} // namespace Code
