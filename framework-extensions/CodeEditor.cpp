#include "framework-extensions/CodeEditor.h"

namespace Framework
{
namespace
{
    const juce::String commentMarker ("//");

    // The index of the first character that is not blank (space, tab, line feed, vertical tab,
    // form feed, carriage return), or the length when there is none.
    int firstNonBlank (const juce::String& line)
    {
        int i = 0;

        for (auto c : line)
        {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
                break;

            ++i;
        }

        return i;
    }

    bool startsWithMarker (const juce::String& line)
    {
        return line.substring (firstNonBlank (line)).startsWith (commentMarker);
    }
} // namespace

CodeEditor::CodeEditor (juce::CodeDocument& doc, juce::CodeTokeniser* tokeniser)
    : juce::CodeEditorComponent (doc, tokeniser)
{
    setTabSize (4, false);
}

int CodeEditor::getGutterSize() const noexcept { return showLineNumbers ? 25 : 5; }

void CodeEditor::toggleBreakpoint (int) {}

void CodeEditor::resized()
{
    // The framework's layout first (it rebuilds the screen lines), then the same without the
    // room it keeps for the scroll bars, which here lie over the text's edges.
    juce::CodeEditorComponent::resized();

    const auto thickness = getScrollbarThickness();
    const auto visibleWidth = getWidth() - getGutterSize();
    linesOnScreen = juce::jmax (1, getHeight() / lineHeight);
    columnsOnScreen = juce::jmax (1, (int) ((float) visibleWidth / charWidth));
    rebuildLineTokens();
    updateCaretPosition();

    if (gutter != nullptr)
        gutter->setBounds (0, 0, getGutterSize() - 2, getHeight());

    verticalScrollBar.setBounds (getWidth() - thickness, 0, thickness, getHeight());
    horizontalScrollBar.setBounds (getGutterSize(), getHeight() - thickness, visibleWidth, thickness);
    updateScrollBars();
}

bool CodeEditor::keyPressed (const juce::KeyPress& key)
{
    // Caret movement, selection, clipboard, undo and deleting come first, as in the framework;
    // none of them uses the keys handled here.
    const bool isTab = key.getKeyCode() == juce::KeyPress::tabKey || key.getTextCharacter() == '\t';
    const bool isCommentToggle = key == juce::KeyPress ('/', juce::ModifierKeys::commandModifier, 0);

    if (isReadOnly() || !(isTab || isCommentToggle))
        return juce::CodeEditorComponent::keyPressed (key);

    if (isTab)
    {
        const bool shift = key.getModifiers().isShiftDown();

        if (getSelectionStart() == getSelectionEnd())
        {
            if (!shift)
                handleTabKey();
        }
        else if (shift)
            unindentSelection();
        else
            indentSelection();
    }
    else if (isSelectionCommented())
        uncommentSelection();
    else
        commentSelection();

    rebuildLineTokens(); // the pending update, at once
    return true;
}

juce::String CodeEditor::getIndent (int line) const
{
    auto text = document.getLine (line);
    int i = 0;

    while (i < text.length() && (text[i] == ' ' || text[i] == '\t'))
        ++i;

    return text.substring (0, i);
}

void CodeEditor::insertNewLine()
{
    if (isReadOnly())
        return;

    if (getSelectionStart() != getSelectionEnd())
    {
        const auto start = getSelectionStart().getPosition();
        document.deleteSection (getSelectionStart(), getSelectionEnd());
        moveCaretTo (juce::CodeDocument::Position (document, start), false);
    }

    insertTextAtCaret (document.getNewLineCharacters() + getIndent (getCaretPos().getLineNumber()));
    scrollToKeepCaretOnScreen();
}

void CodeEditor::handleReturnKey() { insertNewLine(); }

juce::Range<int> CodeEditor::getSelectedLines() const
{
    // With no selection the caret's line; the selection end's column does not matter.
    if (getSelectionStart() == getSelectionEnd())
        return { getCaretPos().getLineNumber(), getCaretPos().getLineNumber() };

    return { getSelectionStart().getLineNumber(), getSelectionEnd().getLineNumber() };
}

bool CodeEditor::isSelectionCommented() const
{
    return startsWithMarker (document.getLine (getSelectedLines().getStart()));
}

void CodeEditor::editSelectedLines (const std::function<void (int line)>& edit)
{
    if (isReadOnly())
        return;

    // One undo step; the selection and caret follow the text they were on.
    newTransaction();
    const auto lines = getSelectedLines();
    auto start = getSelectionStart(), end = getSelectionEnd(), caret = getCaretPos();

    for (auto* p : { &start, &end, &caret })
        p->setPositionMaintained (true);

    for (int line = lines.getStart(); line <= lines.getEnd(); ++line)
        edit (line);

    setSelection (start, end);
    caretPos = caret;
    updateCaretPosition();
}

void CodeEditor::commentSelection()
{
    const auto lines = getSelectedLines();

    editSelectedLines (
        [&] (int line)
        {
            // A range's last line is left alone when it is blank (a selection that ends at the
            // start of the next line); blank lines inside the range are commented.
            if (line == lines.getEnd() && lines.getLength() > 0 && document.getLine (line).trim().isEmpty())
                return;

            document.insertText (juce::CodeDocument::Position (document, line, 0), commentMarker);
        });
}

void CodeEditor::uncommentSelection()
{
    editSelectedLines (
        [&] (int line)
        {
            auto text = document.getLine (line);

            if (!startsWithMarker (text))
                return;

            auto at = firstNonBlank (text);
            document.deleteSection (juce::CodeDocument::Position (document, line, at),
                                    juce::CodeDocument::Position (document, line, at + commentMarker.length()));
        });
}
} // namespace Framework
