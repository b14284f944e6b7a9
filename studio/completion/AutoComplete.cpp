/*
 * Runs the completion popup from the request to the inserted text. build reparses the editor's
 * text, completes at the caret and hands the records to offer, which prunes them into visible and
 * opens the menu through show. Keys typed meanwhile reach keyPressed, which lets the editor handle
 * them before it changes prefix and calls filter, so the menu is closed and rebuilt as the list
 * changes. A row's item ID is its index in visible plus one, and choose turns it back into a
 * record, so the two must stay in step. The LookAndFeel methods draw what rowText has styled.
 */
#include "studio/completion/AutoComplete.h"

#include "framework-extensions/MenuItemSize.h"
#include "framework-extensions/SectionHeaderFont.h"
#include <algorithm>
#include <optional>
#include <set>

namespace Code
{
namespace
{
    using Kind = Completion::Kind;

    bool isAsciiLetter (juce::juce_wchar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    bool startsWithAsciiLetter (const juce::String& s) { return s.isNotEmpty() && isAsciiLetter (s[0]); }

    const char* headerOf (Kind kind)
    {
        switch (kind)
        {
            case Kind::Variable: return "VARIABLES";
            case Kind::Function: return "FUNCTIONS";
            case Kind::Operator: return "OPERATORS";
            case Kind::Type: return "TYPES";
            case Kind::Constant: return "CONSTANTS";
            default: return nullptr;
        }
    }

    juce::PopupMenu::Item header (const juce::String& text)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = 0;
        item.isSectionHeader = true;
        return item;
    }

    /** Builds a styled text run by run; a run without its own font or colour keeps the last ones. */
    struct Runs
    {
        Runs (const juce::Font& f)
            : font (f)
        {
        }

        // A given font or colour takes effect even when the text is empty: add ("", bold) appends
        // nothing, yet a following add ("x") comes out bold.
        Runs& add (const juce::String& text, std::optional<juce::Font> newFont = {},
                   std::optional<juce::Colour> newColour = {})
        {
            if (newFont)
                font = *newFont;
            if (newColour)
                colour = *newColour;
            if (text.isNotEmpty())
                result.append (text, font, colour);
            return *this;
        }

        juce::AttributedString result;
        juce::Font font;
        juce::Colour colour = juce::Colours::white;
    };

    constexpr int longestResultType = 42;
} // namespace

//==============================================================================
AutoComplete::LookAndFeel::LookAndFeel (juce::CodeEditorComponent& e)
    : editor (e)
{
}

juce::Font AutoComplete::LookAndFeel::getPopupMenuFont() { return editor.getFont(); }

void AutoComplete::LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void AutoComplete::LookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height,
                                                          bool isScrollUpArrow)
{
    juce::LookAndFeel_V2::drawPopupMenuUpDownArrow (g, width, height, isScrollUpArrow);
}

void AutoComplete::LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                            const juce::String& name)
{
    g.setFont (Framework::sectionHeaderFont (getPopupMenuFont().getHeight()));
    g.setColour (juce::Colour (0xff202020));
    g.drawFittedText (name, area.getX() + 3, area.getY(), area.getWidth() - 16, area.getHeight(),
                      juce::Justification::centredLeft, 1);
}

void AutoComplete::LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                           int standardMenuItemHeight, int& idealWidth,
                                                           int& idealHeight)
{
    Framework::idealMenuItemSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth,
                                  idealHeight);
}

void AutoComplete::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                   bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                   bool hasSubMenu, const juce::AttributedString& label,
                                                   const juce::String& rightHandText, const juce::Drawable* icon,
                                                   const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        juce::LookAndFeel_V2::drawPopupMenuItem (g, area, true, isActive, isHighlighted, isTicked, hasSubMenu,
                                                 juce::String(), juce::String(), icon, textColourToUse);
        return;
    }

    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);

    // The colour set here serves the tick and the submenu arrow. The label's runs bring their own
    // colours, and the right-hand text sets grey later.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour);
    }

    // Has to follow setColour, which would replace the opacity along with the colour.
    if (!isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // A row 26 high allows a font of 26 / 1.3 = 20. This limits the right-hand text; the label's
    // runs keep the fonts they were built with.
    const auto maxFontHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    auto r = area;
    // The column is taken even when there is neither icon nor tick, so labels line up. A row 20
    // high gives 20 * 5 / 4 = 25, and the icon box inside is 19 by 14.
    const auto column = r.removeFromLeft (juce::jmin (area.getWidth(), area.getHeight() * 5 / 4));
    const auto iconArea = column.reduced (3).toFloat();

    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    else if (isTicked)
    {
        auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.getRight() - arrowH;
        const auto halfH = (float) r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }

    const auto textWidth = juce::jmax (r.getWidth() - 3, 0);

    auto styled = label;
    // Top-left keeps the first line at the row's top when a label wraps; further lines then fall
    // below instead of pushing the first one up.
    styled.setJustification (juce::Justification::topLeft);
    styled.draw (g, juce::Rectangle<int> (r.getX(), r.getY(), textWidth, area.getHeight() + 100).toFloat());

    if (rightHandText.isNotEmpty())
    {
        auto small = font;
        small.setHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.setColour (juce::Colours::grey);
        g.drawText (rightHandText, juce::Rectangle<int> (r.getX(), r.getY(), textWidth, area.getHeight()),
                    juce::Justification::centredRight, true);
    }
}

//==============================================================================
AutoComplete::AutoComplete (juce::CodeEditorComponent& e, PlaceOfSource place)
    : lookAndFeel (e)
    , editor (e)
    , placeOfSource (std::move (place))
{
    setLookAndFeel (&lookAndFeel);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff404040));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff264f78));
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
}

AutoComplete::~AutoComplete()
{
    // Comes first: with the token gone, a choice still on its way from the menu finds its weak
    // pointer expired and never touches this object.
    showing.reset();

    if (window != nullptr)
        closeWindow();

    // Members are destroyed before the PopupMenu base, so the base must not be left with a pointer
    // to lookAndFeel.
    setLookAndFeel (nullptr);
}

void AutoComplete::build (Context ctx)
{
    const auto caret = editor.getCaretPos();
    // The parse must see the same text that the caret position belongs to. The result of reload
    // isn't tested here, since complete returns null when there is no unit.
    unit.reload (placeOfSource(), editor.getDocument().getAllContent());

    juce::String errors;
    auto results = unit.complete (caret.getLineNumber(), caret.getIndexInLine(), errors);
    diagnostics = errors;

    if (results == nullptr)
        return;

    completions.assign (*results);
    results.reset();
    offer (std::move (completions.records()), ctx, diagnostics);
}

void AutoComplete::offer (std::vector<Completion> sorted, Context ctx, const juce::String& diagnosticsOfRequest)
{
    completions.records() = std::move (sorted);
    diagnostics = diagnosticsOfRequest;
    prune (ctx);
    prefix.clear();
    // Measured once per request: filter reopens the popup without changing area, so it stays where
    // it first appeared while the caret moves on with the typing.
    area = editor.localAreaToGlobal (editor.getCaretRectangle());
    show();
}

void AutoComplete::prune (Context ctx)
{
    context = ctx;
    visible = completions.prune (ctx);
}

void AutoComplete::filter()
{
    hideNotStartingWith (visible, prefix);
    show();
}

void AutoComplete::show()
{
    if (window != nullptr)
        closeWindow();

    clear();

    std::vector<juce::PopupMenu::Item> items;
    const auto font = editor.getFont();

    auto addRow = [&] (size_t j)
    {
        const auto& r = visible[j];
        const auto label = rowText (r, font, context);
        juce::PopupMenu::Item row (label.getText());
        row.attributedText = label;
        // 0 means no choice, so visible[0] gets ID 1 and choose subtracts the one again. Hidden
        // records keep their index, so the IDs in a menu can have gaps.
        row.itemID = (int) j + 1;
        row.shortcutKeyDescription = r.parent;
        items.push_back (std::move (row));
    };

    // The kinds that already have their header. One each is enough because sorted records are
    // ordered by kind first, which brings the rows of a kind together.
    std::set<Kind> headed;
    const auto n = visible.size();

    for (size_t j = 0; j < n; ++j)
    {
        const auto& r = visible[j];
        const auto kind = r.getKind();

        if (kind == Kind::Constant)
        {
            // A constant leads an all-constants list, or is the only one shown.
            if (j > 0)
                continue;

            // The first record is known to be a constant, so only the others are checked, hidden
            // ones included. Two constants are both listed under CONSTANTS. With a constant and
            // then a function the test fails, and the constant goes on as an ordinary row.
            const bool allConstants = n < 2
                                      || std::all_of (visible.begin() + 1, visible.end(),
                                                      [] (auto& other) { return other.getKind() == Kind::Constant; });
            if (allConstants)
            {
                items.push_back (header (headerOf (Kind::Constant)));
                for (size_t k = 0; k < n; ++k)
                    if ((visible[k].flags & Completion::Hidden) == 0)
                        addRow (k);
                break;
            }
        }

        if ((r.flags & Completion::Hidden) != 0)
            continue;

        if (context != Context::ArgumentList && headed.insert (kind).second)
            if (auto* text = headerOf (kind))
                items.push_back (header (text));

        addRow (j);
    }

    // Two items with a header in front are a header and its only row, which is then shown alone.
    // Two overloads in an argument list also make two items, hence the check of the front.
    if (items.size() == 2 && items.front().isSectionHeader)
        items.erase (items.begin());

    // The message is a section header so that it can't be chosen; hasChoice and keyPressed
    // recognise a popup without rows by this.
    if (items.empty())
        items.push_back (
            header (diagnostics.isNotEmpty() ? "No suggestions (" + diagnostics + ")." : "No suggestions."));

    for (auto& item : items)
        addItem (std::move (item));

    shownAt = std::make_unique<juce::CodeDocument::Position> (editor.getCaretPos());
    shownAt->setPositionMaintained (true);

    // This member is the token's only owner, so assigning a new one expires the weak pointers in
    // earlier callbacks. The lambda must hold a weak pointer too, as a shared copy would keep its
    // own showing current.
    showing = std::make_shared<int> (0);
    std::weak_ptr<int> thisShowing = showing;

    showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (area),
                   [this, thisShowing] (int itemId)
                   {
                       if (!thisShowing.expired())
                           choose (itemId);
                   });

    if (auto* w = window.get())
        w->addKeyListener (this);
}

void AutoComplete::closeWindow()
{
    if (auto* w = window.get())
        w->removeKeyListener (this);

    juce::PopupMenu::dismissAllActiveMenus();
}

void AutoComplete::choose (int itemId)
{
    if (itemId <= 0 || itemId > (int) visible.size() || shownAt == nullptr)
        return;

    const auto r = visible[(size_t) itemId - 1];
    auto& doc = editor.getDocument();
    auto& at = *shownAt;
    // What is still to be typed: with the prefix "set", "setSize" leaves "Size".
    const auto rest = r.name.substring (prefix.length());

    // Text inserted where the caret stands lands before it, as typing would.
    auto insert = [&] (const juce::CodeDocument::Position& where, const juce::String& text)
    {
        const bool caretThere = editor.getCaretPos() == where;
        // Worked out before the edit, because where may be shownAt itself, which moves when text
        // goes in.
        const auto end = where.getPosition() + text.length();
        doc.insertText (where, text);
        if (caretThere)
            editor.moveCaretTo (juce::CodeDocument::Position (doc, end), false);
    };

    auto replaceCharacterBefore = [&] (const juce::String& text)
    {
        // Replaces the one character before the position of the showing, such as the full stop
        // that opened the popup. At the start of the document there is none, and nothing is done.
        const auto end = at.getPosition();
        if (end > 0)
            doc.replaceSection (end - 1, end, text);
    };

    if (context == Context::ArgumentList)
    {
        // The opening parenthesis is already in the text, typed or inserted by the function branch
        // below, so only the closing one is added: "setSize(" becomes "setSize(int w, int h)".
        insert (at, r.arguments + ")");
    }
    else if (r.getKind() == Kind::Operator)
    {
        // After "f." the call operator replaces the full stop, which gives "f()". After "a." the
        // choice "+=" turns the stop into a space, then adds the operator and another space: "a +=
        // ". A name that starts with a letter, such as "new", changes no text.
        if (r.name == "()")
            replaceCharacterBefore (rest);
        else if (!startsWithAsciiLetter (r.name))
        {
            replaceCharacterBefore (" ");
            insert (at, rest);
            insert (editor.getCaretPos(), " ");
        }
    }
    else
    {
        const bool function = r.getKind() == Kind::Function;
        insert (at, function ? rest + "(" : rest);

        if (function)
        {
            // The whole name becomes the prefix, so filter hides what doesn't begin with it and
            // the popup reopens on the overloads. This has to follow the insert, because show
            // takes its new position from the caret.
            prefix = r.name;
            prune (Context::ArgumentList);
            filter();
        }
    }
}

bool AutoComplete::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // With no row that can be chosen ("No suggestions", or a full stop typed in a comment), Return
    // belongs to the editor: the popup closes and the line breaks, so that no key is lost.
    if (key.isKeyCode (juce::KeyPress::returnKey) && !hasChoice())
    {
        closeWindow();
        return editor.keyPressed (key);
    }

    // The menu itself moves, chooses and closes with these.
    for (auto code :
         { juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::upKey, juce::KeyPress::downKey,
           juce::KeyPress::returnKey, juce::KeyPress::tabKey, juce::KeyPress::escapeKey })
        if (key.isKeyCode (code))
            return false;

    // The editor goes first: filter reopens the popup, and shownAt must be the caret after the key
    // has taken effect.
    const bool used = editor.keyPressed (key);
    const auto c = (juce::juce_wchar) (key.getTextCharacter() & 0xff);

    if (c == '(')
    {
        prune (Context::ArgumentList);
        filter();
    }
    else if (isAsciiLetter (c))
    {
        prefix += juce::String::charToString (c);
        filter();

        juce::PopupMenu::MenuItemIterator items (*this);
        // A lone section header is what show leaves when no record matches. The second next must
        // come back false, because a header with rows after it is a real list.
        const bool nothingMatches = items.next() && items.getItem().isSectionHeader && !items.next();
        if (nothingMatches)
            closeWindow();
    }
    else if (key.isKeyCode (juce::KeyPress::backspaceKey))
    {
        // With an empty prefix the key has deleted text from before the request, which these
        // records were not made for, so the popup closes.
        if (prefix.isNotEmpty())
        {
            prefix = prefix.dropLastCharacters (1);
            // visible is rebuilt from the records before the shorter prefix is applied: when "set"
            // becomes "se", a name such as "seek" that was hidden has to come back.
            prune (context);
            filter();
        }
        else
        {
            closeWindow();
        }
    }

    return used;
}

bool AutoComplete::hasChoice() const
{
    juce::PopupMenu::MenuItemIterator items (*this);
    while (items.next())
    {
        const auto& item = items.getItem();
        if (item.itemID != 0 && item.isEnabled && !item.isSectionHeader && !item.isSeparator)
            return true;
    }
    return false;
}

//==============================================================================
juce::AttributedString AutoComplete::rowText (const Completion& r, const juce::Font& font, Context ctx)
{
    const auto bold = font.boldened();
    const auto lightgrey = juce::Colours::lightgrey, grey = juce::Colours::grey, white = juce::Colours::white;
    // Outside an argument list a record with any flag set shows "..." for its arguments, so
    // "setSize" with the result "void" reads "setSize(...) > void".
    const bool elided = ctx != Context::ArgumentList && r.flags != 0;
    Runs runs (font);

    switch (r.getKind())
    {
        case Kind::Variable:
        case Kind::Type: runs.add (r.name, font, lightgrey).add (" ").add (r.resultType, {}, grey); break;

        case Kind::Constant: runs.add (r.name, font, lightgrey); break;

        case Kind::Function:
        {
            runs.add (r.name, bold, white);
            const bool parentheses = !r.name.containsChar ('(');
            if (parentheses)
                runs.add ("(", font);
            runs.add (elided ? juce::String ("...") : r.arguments);
            if (parentheses)
                runs.add (")");
            if (r.resultType.isNotEmpty())
                runs.add (" > ", font, grey)
                    .add (r.resultType.length() <= longestResultType
                              ? r.resultType
                              : r.resultType.substring (0, longestResultType) + "...");
            break;
        }

        case Kind::Operator:
            if (r.resultType.isEmpty())
            {
                runs.add (r.name, font, grey).add (" <<", bold, white);
                break;
            }
            {
                // "()" has a parenthesis in its name and still gets a pair: the name is left out
                // and the arguments stand between, as in "(int i) > bool". A symbol is followed by
                // a space, as in "+= (int i) > T&", a word such as "new" is not.
                const bool call = r.name == "()";
                const bool parentheses = !r.name.containsChar ('(') || call;
                if (!call)
                    runs.add (startsWithAsciiLetter (r.name) ? r.name : r.name + " ", bold, white);
                if (parentheses)
                    runs.add ("(", font, white);
                runs.add (elided ? juce::String ("...") : r.arguments, font, white);
                if (parentheses)
                    runs.add (")");
                runs.add (" > ", font, grey).add (r.resultType);
            }
            break;

        default: runs.add (r.name, font, lightgrey); break;
    }

    return runs.result;
}
} // namespace Code
