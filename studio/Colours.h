#pragma once

#include <juce_graphics/juce_graphics.h>

/** The studio's colours, also used by the window. */
namespace VorlaColours
{
inline const juce::Colour vorlagrey{ 0xFFF5F5F5 };
inline const juce::Colour vorlablue{ 0xFF80B8D0 };
inline const juce::Colour vorladebug{ 0xFFF0D080 };
inline const juce::Colour vorlaerror{ 0x80C04040 };
inline const juce::Colour vorlabuild{ 0x8040C040 };
} // namespace VorlaColours
