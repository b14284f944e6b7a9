#pragma once

#include <juce_core/juce_core.h>

namespace Platform
{
/** The installed family that the system draws in place of a family name, such as a family with
    Arial's metrics for "Arial" where Arial itself is missing. The framework finds a face only by
    the family name written in its file, so a name that the system substitutes finds none there
    and falls back to the default face, regular even when bold was asked for. The name itself when
    nothing better is installed. Any thread; each answer is looked up once. */
juce::String installedFamily (const juce::String& family, bool bold);
} // namespace Platform
