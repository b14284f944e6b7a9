/*
 * Paints the display menus: background, scroll arrows, section headers and rows. One font, from
 * getPopupMenuFont, serves both measuring and painting, so a row is sized by the type it is drawn
 * in. Plain-text rows become styled labels and go to the second drawPopupMenuItem, which holds the
 * whole row layout. There the tick or icon column and the sub-menu arrow take their width first,
 * and the label and right-hand text share what is left. Nothing is kept between calls.
 */
#include "displays/GraphicalComponentLookAndFeel.h"

#include "displays/PopupString.h"
#include "framework-extensions/MenuItemSize.h"
#include "framework-extensions/SectionHeaderFont.h"

namespace drow
{
juce::Font GraphicalComponent::LookAndFeel::getPopupMenuFont() { return menuFont(); }

void GraphicalComponent::LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                                 int standardMenuItemHeight, int& idealWidth,
                                                                 int& idealHeight)
{
    Framework::idealMenuItemSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth,
                                  idealHeight);
}

void GraphicalComponent::LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // fillAll covers the whole clip region, so the size arguments are not needed.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void GraphicalComponent::LookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height,
                                                                bool isScrollUpArrow)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const float h = (float) height;
    // The strip is solid from the menu's edge to its middle and fades out towards the rows, so
    // items scrolled beneath it vanish gradually. The fade ends at the bottom for the up arrow and
    // at the top for the down arrow.
    g.setGradientFill (juce::ColourGradient (background, 0.0f, h * 0.5f, background.withAlpha (0.0f), 0.0f,
                                             isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    const float cx = (float) width * 0.5f, halfWidth = h * 0.3f;
    // At height 20 the up arrow has its tip at 6 and its base at 12; the down arrow has its tip at
    // 12 and its base at 6.
    const float tipY = h * (isScrollUpArrow ? 0.3f : 0.6f), baseY = h * (isScrollUpArrow ? 0.6f : 0.3f);
    juce::Path arrow;
    arrow.addTriangle (cx - halfWidth, baseY, cx + halfWidth, baseY, cx, tipY);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.5f));
    g.fillPath (arrow);
}

void GraphicalComponent::LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                  const juce::String& sectionName)
{
    g.setFont (Framework::sectionHeaderFont (getPopupMenuFont().getHeight()));
    g.setColour (juce::Colour (0xff202020));
    // The text starts 3 px in and ends 13 px before the right edge: 3 to 87 in a header 100 wide.
    // The limit of one line keeps a long name from wrapping.
    g.drawFittedText (sectionName, area.getX() + 3, area.getY() + 2, area.getWidth() - 16, area.getHeight() - 2,
                      juce::Justification::centredLeft, 1);
}

void GraphicalComponent::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         bool isSeparator, bool isActive, bool isHighlighted,
                                                         bool isTicked, bool hasSubMenu, const juce::String& text,
                                                         const juce::String& shortcutKeyText,
                                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The cast to PopupString selects the styled overload; passing the String on would call this
    // method again.
    drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                       PopupString (text.toRawUTF8()), shortcutKeyText, icon, textColour);
}

void GraphicalComponent::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         bool isSeparator, bool isActive, bool isHighlighted,
                                                         bool isTicked, bool hasSubMenu,
                                                         const juce::AttributedString& label,
                                                         const juce::String& shortcutKeyText,
                                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), width = area.getWidth(), height = area.getHeight();

    if (isSeparator)
    {
        // An engraved line: a dark row with a light one under it. At height 10 they fall on rows 4
        // and 5. The limits on room drop a line that would start below the area.
        const int lineY = y + juce::jmin (height, height / 2 - 1);
        const int lineWidth = juce::jmax (0, width - 10);
        const int room = y + height - lineY;
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (x + 5, lineY, lineWidth, juce::jlimit (0, 1, room));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (x + 5, lineY + 1, lineWidth, juce::jlimit (0, 1, room - 1));
        return;
    }

    // Highlighting replaces even a colour given by the caller, and the dimming comes last so that
    // it applies to whichever colour won.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    if (!isActive)
        colour = colour.withMultipliedAlpha (0.3f);

    const auto menuFont = getPopupMenuFont();
    auto font = menuFont;
    // Caps the type at the row height divided by 1.3: a row 13 high gets 10 px instead of 12. Only
    // the right-hand text uses this copy; the sub-menu arrow is sized from menuFont.
    if (font.getHeight() > (float) height / 1.3f)
        font.setHeight ((float) height / 1.3f);

    const int leftColumn = leftColumnWidth (area);
    g.setColour (colour);
    // The column less a 3 px margin on each side. A row 20 high has a column of 25 and an icon
    // area of 19 x 14; the jmax calls stop tiny rows from giving a negative size.
    const juce::Rectangle<float> iconArea ((float) x + 3.0f, (float) y + 3.0f, (float) (juce::jmax (leftColumn, 6) - 6),
                                           (float) (juce::jmax (height, 6) - 6));
    // An icon takes the place of the tick, so a ticked row with an icon shows only the icon. It
    // fades with the row through the colour's alpha.
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, colour.getFloatAlpha());
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    int remaining = width - leftColumn;
    if (hasSubMenu)
    {
        // With an ascent of 10, a is 6 and the arrow reserves 8 px at the right edge. In a row 100
        // x 20 that leaves 100 - 25 - 8 = 67 for the text.
        const float a = menuFont.getAscent() * 0.6f;
        const int arrowWidth = juce::jmin (remaining, (int) a + 2);
        const float arrowX = (float) (x + width - arrowWidth);
        const float middle = (float) y + (float) height * 0.5f;
        juce::Path arrow;
        arrow.addTriangle (arrowX, middle - a * 0.5f, arrowX, middle + a * 0.5f, arrowX + a * 0.6f, middle);
        g.fillPath (arrow);
        remaining -= arrowWidth;
    }

    // The 3 px gap keeps the text off the arrow or the row's edge; jmax holds the width at zero in
    // very narrow rows.
    label.draw (g, juce::Rectangle<float> ((float) (x + leftColumn), (float) y, (float) juce::jmax (0, remaining - 3),
                                           (float) height));

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font.withHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.setColour (juce::Colour (0xff808080));
        g.drawText (shortcutKeyText, x + leftColumn, y, juce::jmax (0, remaining - 3), height,
                    juce::Justification::centredRight, true);
    }
}
} // namespace drow
