#pragma once

#include "studio/completion/ClangUnit.h"
#include "studio/completion/Completions.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace Code
{
/** The completion popup of one source editor: asks libclang for completions at the caret and shows
    them as a menu at the caret, a section per kind, each row styled, the parent at the right.

    While it is open the keys go on into the editor: letters narrow the list, Backspace widens it,
    '(' shows the overloads. Choosing a row inserts the rest of the name; a function gets "(" and
    the popup then offers its overloads with their arguments.

    The editor owns this object and calls build from its key triggers. Message thread only.
*/
class AutoComplete : public juce::PopupMenu, public juce::KeyListener
{
public:
    using Context = CompletionContext;

    /** The popup's look: dark rows in the editor's font. */
    class LookAndFeel : public juce::LookAndFeel_V3
    {
    public:
        explicit LookAndFeel (juce::CodeEditorComponent& editor);

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

        using juce::LookAndFeel_V3::drawPopupMenuItem;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::AttributedString& label,
                                const juce::String& rightHandText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;

        void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                         const juce::String& name) override;
        juce::Font getPopupMenuFont() override;
        void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;

    private:
        juce::CodeEditorComponent& editor;
    };

    /** Where the edited source lives; asked at every request, so a renamed or moved source is
        followed. */
    using PlaceOfSource = std::function<ClangUnit::Place()>;

    AutoComplete (juce::CodeEditorComponent& editor, PlaceOfSource);
    ~AutoComplete() override;

    /** One request at the caret: reparses the editor's current text, completes and opens the
        popup. Explicit for Ctrl+Space, MemberAccess for a typed trigger character. */
    void build (Context);

    /** Offers records (libclang's, sorted) as a request at the caret would: prunes them for the
        context, empties the prefix and opens the popup. build ends here. */
    void offer (std::vector<Completion> sorted, Context, const juce::String& diagnosticsOfRequest = {});

    /** Rebuilds the visible list from the last request's records for a context. */
    void prune (Context);

    /** Hides the visible records whose name does not begin with the prefix, then shows. */
    void filter();

    /** Fills the menu from the visible records and opens it at the caret. */
    void show();

    /** The key listener of the open popup's window. */
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;

    /** Whether the menu holds a row that can be chosen. */
    bool hasChoice() const;

    /** The styled text of one row. */
    static juce::AttributedString rowText (const Completion&, const juce::Font&, Context);

    const std::vector<Completion>& getVisible() const noexcept { return visible; }
    const juce::String& getPrefix() const noexcept { return prefix; }
    const juce::String& getDiagnostics() const noexcept { return diagnostics; }
    Context getContext() const noexcept { return context; }

private:
    void choose (int itemId);
    void closeWindow();

    LookAndFeel lookAndFeel;
    juce::CodeEditorComponent& editor;
    PlaceOfSource placeOfSource;
    ClangUnit unit;
    juce::String prefix;
    juce::Rectangle<int> area;
    juce::String diagnostics;
    Context context = Context::Explicit;
    Completions completions;
    std::vector<Completion> visible;

    // The caret when the popup was last shown; it moves with edits, as the caret does.
    std::unique_ptr<juce::CodeDocument::Position> shownAt;

    // Replaced at every showing and on destruction. A choice arrives later, from the menu's
    // callback, and is dropped once its showing is no longer the current one: by then the list it
    // indexes may be another, or this object and its editor gone.
    std::shared_ptr<int> showing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoComplete)
};
} // namespace Code
