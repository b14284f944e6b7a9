#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours the studio and the plug-in window share. */
namespace StudioColours
{
inline const juce::Colour vorlagrey{ 0xfff5f5f5 };
inline const juce::Colour vorlablue{ 0xff80b8d0 };
inline const juce::Colour vorladebug{ 0xfff0d080 };
inline const juce::Colour vorlaerror{ 0x80c04040 };
inline const juce::Colour vorlabuild{ 0x8040c040 };
/** The status bar's fill while a build runs and no debug build is loaded. */
inline const juce::Colour vorlaprogress{ 0x804898c0 };
} // namespace StudioColours
