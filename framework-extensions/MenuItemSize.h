#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Framework
{
/** The size a dark menu's row asks for: a separator is half a row, an item its text at the menu's
    font plus room for a tick and an arrow. The font shrinks to fit a fixed row height. */
inline void idealMenuItemSize (juce::Font font, const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                               int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.1f)
        font.setHeight ((float) standardMenuItemHeight / 1.1f);

    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.1f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}
} // namespace Framework
