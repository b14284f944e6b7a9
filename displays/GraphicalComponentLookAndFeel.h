#pragma once

#include "displays/GraphicalComponent.h"

namespace drow
{
/** The displays' dark menus: a flat background, styled item labels, a grey right-hand text. */
class GraphicalComponent::LookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** The font of every display menu: the default typeface at 12 px. */
    static juce::Font menuFont() { return juce::Font (12.0f); }

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;

    /** Plain-text rows are drawn as labels in the menu's own font and colour. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** One row with a styled label, as a menu paints each of its rows: the label keeps its own
        fonts and colours; tick, icon, arrow and right-hand text follow the row's state. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::AttributedString& label,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** Width of the column that holds the tick or icon, for a row of that size. */
    static int leftColumnWidth (const juce::Rectangle<int>& area) noexcept
    {
        return juce::jmin (area.getWidth(), area.getHeight() * 5 / 4);
    }
};
} // namespace drow
