#pragma once

#include "platform/FontFamily.h"

#include <juce_graphics/juce_graphics.h>

namespace Framework
{
/** A menu's section header is bold "Arial" at the menu font's height. Where Arial itself is not
    installed it is the family that the system draws for Arial, so that the header keeps Arial's
    widths and is bold rather than the framework's regular default face. */
inline juce::Font sectionHeaderFont (float height)
{
    return juce::Font (Platform::installedFamily ("Arial", true), height, juce::Font::bold);
}
} // namespace Framework
