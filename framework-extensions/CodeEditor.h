#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace Framework
{
/** The code editor that the studio's source editor derives from.

    Tabs are tab characters, 4 columns wide. The text starts right of a 25 px gutter (5 px
    without line numbers), and the scroll bars lie over the text's right and bottom edges
    instead of taking room from it. The keys add three editing aids: Return repeats the line's
    indentation, Cmd+/ toggles line comments, Tab and Shift+Tab indent and unindent a selection.

    A derived editor installs its own gutter (a GutterComponent subclass) by overriding
    setLineNumbersShown, and flips a line's breakpoint by overriding toggleBreakpoint, which its
    gutter calls when clicked. Message thread only.
*/
class CodeEditor : public juce::CodeEditorComponent
{
public:
    CodeEditor (juce::CodeDocument& document, juce::CodeTokeniser* tokeniser);

    /** 25 with line numbers shown, else 5. */
    int getGutterSize() const noexcept override;

    /** Line is 1-based (the document's line index + 1). Does nothing here. */
    virtual void toggleBreakpoint (int line);

    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** The line's leading run of spaces and tabs (0-based line). */
    juce::String getIndent (int line) const;

    /** A line break followed by the caret line's whole indentation, replacing any selection. */
    void insertNewLine();
    void handleReturnKey() override;

    /** True when the first line of the selection (or the caret's line) starts with "//". */
    bool isSelectionCommented() const;

    /** Puts "//" at the start of every selected line, as one undo step. */
    void commentSelection();

    /** Removes the leading "//" of every selected line that has one, as one undo step. */
    void uncommentSelection();

private:
    juce::Range<int> getSelectedLines() const;
    void editSelectedLines (const std::function<void (int line)>& edit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CodeEditor)
};
} // namespace Framework
