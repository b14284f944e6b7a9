/*
 * Extends the JUCE code editor with completion triggers, breakpoints, a paused-line highlight, a
 * variables table and a picture mode. Typed text goes to the base class first and must then pass
 * isTrigger and isCompletable before completion is requested. Breakpoint flags live in the
 * source's document, where the gutter reads them; a debugger, if set, is told of each change. A
 * stop comes in through setDebugger, which hands it to setLocation; that stores the place and
 * fills the table, and paint later draws the highlight from the stored place. Breakpoints and
 * locations count lines from 1, the JUCE editor from 0.
 */
#include "studio/editor/Editor.h"

#include "studio/debugger/Debugger.h"

#include "studio/look/StudioColours.h"
#include "studio/projects/BackgroundSource.h"
#include "studio/projects/ProjectFolder.h"

namespace Code
{
namespace
{
    // A first sieve on the typed character alone. isCompletable then reads the text before the
    // caret and turns down a '(', a single ':' or a '>' that doesn't end an arrow.
    bool isTrigger (juce::juce_wchar c)
    {
        const auto low = (char) (c & 0xff);
        return low == '.' || low == '>' || low == ':' || low == '(';
    }

    bool isWordCharacter (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
} // namespace

bool isVariableName (const juce::String& word)
{
    // containsOnly also holds for empty text, so the empty test is needed. The digit test keeps
    // the "3" of "3." from passing as an object's name.
    return word.isNotEmpty() && !juce::CharacterFunctions::isDigit (word[0])
           && word.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

Editor::Editor (Source& s, Template<5>& p, juce::CodeTokeniser& tokeniser)
    : Framework::CodeEditor (s.document, &tokeniser)
    , project (p)
    , source (s)
{
    // The place is asked at every request, so a project loaded later is followed.
    autoComplete =
        std::make_unique<AutoComplete> (*this,
                                        [this]
                                        {
                                            return ClangUnit::Place{ source.file, source.file.getParentDirectory(),
                                                                     GetProjectFolder().getChildFile ("include") };
                                        });
    setColour (backgroundColourId, juce::Colour (0xFF1E1E1E));
    setColour (highlightColourId, juce::Colour (0xFF264F78));
    setColour (defaultTextColourId, juce::Colour (0xFFDCDCDC));
    setColour (lineNumberBackgroundId, juce::Colour (0xFF333333));
    setColour (lineNumberTextId, juce::Colour (0xFF808080));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFFFFFFF));
    // The scroll bars belong to the base class, so they have to be found among the children; the
    // destructor makes the same walk to undo this.
    for (auto* child : getChildren())
        if (auto* bar = dynamic_cast<juce::ScrollBar*> (child))
            bar->setLookAndFeel (&lookAndFeel);
    setColourScheme (getColourScheme());
    // Off and on again, so that our own gutter replaces the framework's.
    setLineNumbersShown (false);
    setLineNumbersShown (true);
    addChildComponent (variables);
    variables.setLookAndFeel (&lookAndFeel);
    setLookAndFeel (&lookAndFeel);
}

// The base class and its scroll bars outlive the lookAndFeel member, so they must let go of it
// here, before the members are destroyed.
Editor::~Editor()
{
    variables.setLookAndFeel (nullptr);
    for (auto* child : getChildren())
        if (auto* bar = dynamic_cast<juce::ScrollBar*> (child))
            bar->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// JUCE finds a colour by using the token type's number as an index into this list, so the order
// matters and not just the names. It must stay that of CPlusPlusCodeTokeniser: error is 0, comment
// 1, keyword 2, and so on to preprocessor text at 10.
juce::CodeEditorComponent::ColourScheme Editor::getColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    scheme.set ("Error", juce::Colour (0xFFCC0000));
    scheme.set ("Comment", juce::Colour (0xFF57A64A));
    scheme.set ("Keyword", juce::Colour (0xFF569CD6));
    scheme.set ("Operator", juce::Colour (0xFFB4B4B4));
    scheme.set ("Identifier", juce::Colour (0xFFFFFFFF));
    scheme.set ("Integer", juce::Colour (0xFFB5CEA8));
    scheme.set ("Float", juce::Colour (0xFFB5CEA8));
    scheme.set ("String", juce::Colour (0xFFD69A71));
    scheme.set ("Bracket", juce::Colour (0xFFCCCCCC));
    scheme.set ("Punctuation", juce::Colour (0xFFCCCCCC));
    scheme.set ("Preprocessor Text", juce::Colour (0xFF9B9B9B));
    return scheme;
}

// Only the caret's line is read. "::", "]." and ")." pass at once; after a plain '.' or "->" the
// word before it must be a variable name, so "ab." passes while "3." does not. With fewer than two
// characters before the caret the answer is false.
bool Editor::isCompletable() const
{
    const auto caret = getCaretPos();
    const auto line = caret.getLineText();
    int i = caret.getIndexInLine();
    if (i <= 1)
        return false;

    const auto pair = line.substring (i - 2, i);
    const auto triple = line.substring (juce::jmax (0, i - 3), i);
    if (pair == "::" || pair == "]." || pair == ").")
        return true;
    if (pair == "->")
    {
        if (triple == "]->" || triple == ")->")
            return true;
        // Steps back over the arrow so that only the name is left: with the caret at 4 in "ab->",
        // i becomes 2 and the text to check is "ab".
        i -= 2;
    }
    else if (pair[1] == '.')
        i -= 1;
    else
        return false;

    const auto before = line.substring (0, i);
    int start = before.length();
    while (start > 0 && isWordCharacter (before[start - 1]))
        --start;
    // No word touches the operator, as in "a .", so there is nothing to complete on.
    if (start == before.length())
        return false;
    return isVariableName (before.substring (start));
}

void Editor::requestCompletion (CompletionContext context)
{
    if (completionRequested)
        completionRequested (*this, context);
    else
        autoComplete->build (context);
}

void Editor::toggleBreakpoint (int line)
{
    // The document's flag flips whether or not a debugger is set; the returned new state decides
    // between adding and removing.
    const bool flagged = source.document.toggleBreakpoint (line);
    if (debugger == nullptr)
        return;
    const Breakpoint breakpoint{ source.file, line };
    if (flagged)
        debugger->addBreakpoint (breakpoint);
    else
        debugger->removeBreakpoint (breakpoint);
}

// Doesn't compare the paused file with this editor's own: Editors::goToLocation picks the editor
// by file name before it calls this. A null debugger, or one without a place, clears the
// highlight.
void Editor::setDebugger (Debugger* d)
{
    debugger = d;
    Location now;
    if (debugger != nullptr && debugger->getLocation (now) && now.file.isNotEmpty())
        setLocation (now);
    else
        resetLocation();
}

void Editor::setLocation (const Location& where)
{
    auto* state = debugger != nullptr ? debugger->getState() : nullptr;
    // This comes before the test for an unchanged place, because the variables can become ready
    // after the stop itself was shown. A second call with the same place then still fills the
    // table.
    if (state != nullptr && (state->getFlags() & Debug::State::variablesReady) != 0 && state->variables.size > 0)
    {
        // Cleared before the dump is read, so that one dump is loaded once and a flag raised
        // during the rebuild stays for the next call.
        state->clearFlags (Debug::State::variablesReady);
        variables.update (state->variables);
        variables.setVisible (true);
    }
    else if (state == nullptr || (state->getFlags() & Debug::State::stopped) == 0)
        variables.setVisible (false);

    // The same place again neither scrolls nor repaints, so a user who has scrolled away from the
    // paused line isn't pulled back.
    if (where == location)
        return;
    location = where;
    // A stop on a line out of sight is brought into view, a third of the way down.
    const int line = location.line - 1; // the debugger counts lines from 1
    if (line >= 0 && (line < getFirstLineOnScreen() || line >= getFirstLineOnScreen() + getNumLinesOnScreen()))
        scrollToLine (juce::jmax (0, line - getNumLinesOnScreen() / 3));
    repaint();
}

void Editor::resetLocation (bool skipRepaint)
{
    if (location.file.isNotEmpty())
    {
        location.clear();
        if (!skipRepaint)
            repaint();
    }
    // Hidden even when no place was stored, since the table's visibility is kept apart from the
    // location.
    variables.setVisible (false);
}

void Editor::resized()
{
    Framework::CodeEditor::resized();
    // The table takes the right three eighths: at a width of 800 it starts at 500 and ends before
    // the scroll bar. jmax keeps the size from going negative in a tiny editor.
    const int x = getWidth() * 5 / 8;
    variables.setBounds (x, 4, juce::jmax (0, getWidth() - x - getScrollbarThickness()),
                         juce::jmax (0, getHeight() - 8));
    variables.toBehind (nullptr);
    // A gutter added by setLineNumbersShown lands on top of the other children, so the table is
    // raised again at each layout, without taking the keyboard focus.
    variables.toFront (false);
}

// Returns early when nothing changes, which is why the constructor has to switch the numbers off
// before it switches them on. The closing resized() gives the new gutter its bounds and the text
// its new width.
void Editor::setLineNumbersShown (bool shown)
{
    if (shown == showLineNumbers)
        return;
    showLineNumbers = shown;
    gutter.reset();
    if (shown)
    {
        gutter = std::make_unique<GutterComponent> (*this);
        addAndMakeVisible (gutter.get());
    }
    resized();
}

Editor::GutterComponent::GutterComponent (Editor& e)
    : editor (e)
{
}

Editor::GutterComponent::~GutterComponent() = default;

void Editor::GutterComponent::mouseDown (const juce::MouseEvent& e)
{
    const int h = juce::jmax (1, editor.getLineHeight());
    editor.toggleBreakpoint (editor.getFirstLineOnScreen() + e.y / h + 1);
    repaint();
}

void Editor::GutterComponent::paint (juce::Graphics& g)
{
    g.fillAll (editor.findColour (CodeEditorComponent::backgroundColourId)
                   .overlaidWith (editor.findColour (lineNumberBackgroundId)));
    const int h = juce::jmax (1, editor.getLineHeight());
    const int first = editor.getFirstLineOnScreen();
    const auto clip = g.getClipBounds();
    const int startRow = juce::jmax (0, clip.getY() / h);
    // Draws no more rows than the clip needs: a clip bottom of 100 with rows 16 high gives 7,
    // unless the lines run out or the screen ends earlier.
    const int endRow = juce::jmin (lastNumLines - first, clip.getBottom() / h + 1, editor.getNumLinesOnScreen() + 1);

    juce::Array<int> breakpoints;
    editor.source.document.getBreakpoints (&breakpoints);
    g.setFont (editor.getFont().withHeight (juce::jmin (13.0f, (float) h * 0.8f)));
    for (int row = startRow; row < endRow; ++row)
    {
        const int n = first + row + 1;
        // The marker is filled before the number is drawn, so the number stays readable on top of
        // it.
        if (breakpoints.contains (n))
        {
            g.setColour (StudioColours::vorladebug);
            g.fillRoundedRectangle (2.0f, (float) (row * h), (float) (getWidth() - 3), (float) h, 2.0f);
        }
        g.setColour (editor.findColour (lineNumberTextId));
        g.drawFittedText (juce::String (n), 0, row * h, getWidth() - 2, h, juce::Justification::centredRight, 1, 0.2f);
    }
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::spaceKey
        && (key.getModifiers().isCtrlDown() || key.getModifiers().isCommandDown()))
    {
        requestCompletion (CompletionContext::Explicit);
        return true;
    }
    // The base class must handle the key first, because isCompletable reads the character from the
    // text before the caret.
    const bool result = Framework::CodeEditor::keyPressed (key);
    if (isTrigger (key.getTextCharacter()) && isCompletable())
        requestCompletion (CompletionContext::MemberAccess);
    return result;
}

void Editor::insertTextAtCaret (const juce::String& text)
{
    Framework::CodeEditor::insertTextAtCaret (text);
    // Only the last character counts, so inserting "foo." as one piece can open the completion
    // while "a->b" does not.
    if (text.isNotEmpty() && isTrigger (text.getLastCharacter()) && isCompletable())
        requestCompletion (CompletionContext::MemberAccess);
}

void Editor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Ctrl and wheel go to the parent, with the position converted to its coordinates; plain
    // scrolling calls the JUCE class directly and skips Framework::CodeEditor.
    if (e.mods.isCtrlDown() && getParentComponent() != nullptr)
        getParentComponent()->mouseWheelMove (e.getEventRelativeTo (getParentComponent()), wheel);
    else
        juce::CodeEditorComponent::mouseWheelMove (e, wheel);
}

void Editor::decodeImage()
{
    auto& document = getDocument();
    // The save point marks the text that the picture is made from. paint compares against it to
    // learn when the picture is out of date.
    document.setSavePoint();
    const auto bytes = BackgroundSource::decode (document.getAllContent());
    image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}

// Disabling the editor also serves as the mark that this has been done: paint calls it only while
// the editor is enabled.
void Editor::showAsPicture()
{
    setLineNumbersShown (false);
    setEnabled (false);
    setScrollbarThickness (0);
    for (auto* child : getChildren())
        if (dynamic_cast<juce::ScrollBar*> (child) != nullptr || dynamic_cast<juce::CaretComponent*> (child) != nullptr)
            child->setVisible (false);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
    auto& document = getDocument();
    if (document.getLine (0).startsWith (juce::String (BackgroundSource::firstLine)))
    {
        // When decoding yields no valid image, the text is painted as usual and the next paint
        // tries again.
        if (!image.isValid() || document.hasChangedSinceSavePoint())
            decodeImage();
        if (image.isValid())
        {
            if (isEnabled())
                showAsPicture();
            float w = (float) image.getWidth() * 0.5f, h = (float) image.getHeight() * 0.5f;
            const auto room = (float) juce::jmax (getWidth() - 5, 0);
            // Pictures are shown at half size and shrunk to fit the width. A 1600 by 800 image is
            // 800 by 400 at first; with room for 640 the scale is 0.8, giving 640 by 320.
            if (w > room && w > 0.0f)
            {
                const auto scale = room / w;
                w *= scale;
                h *= scale;
            }
            g.drawImage (image,
                         juce::Rectangle<float> (5.0f, 5.0f, juce::jmax (w - 5.0f, 0.0f), juce::jmax (h - 5.0f, 0.0f)),
                         juce::RectanglePlacement::stretchToFit);
            return;
        }
    }
    juce::CodeEditorComponent::paint (g);

    if (location.file.isEmpty())
        return;
    auto colour = juce::Colour (0xfff0d080);
    if (debugger != nullptr)
    {
        if (auto* state = debugger->getState())
        {
            if ((state->getFlags() & Debug::State::exception) != 0)
                colour = juce::Colours::salmon;
            // Checked at each paint too, so the table goes away when a repaint finds the program
            // running again.
            variables.setVisible ((state->getFlags() & Debug::State::stopped) != 0 && variables.getNumRows() > 0);
        }
        else
            variables.setVisible (false);
    }
    const int h = getLineHeight();
    const int y = (location.line - getFirstLineOnScreen() - 1) * h;
    const auto clip = g.getClipBounds();
    // Painted after the text, so the colour must stay mostly transparent to leave the line
    // readable.
    g.setColour (colour.withAlpha (0.25f));
    g.fillRect (clip.getX(), y, clip.getWidth(), h);
}

Editor::LookAndFeel::LookAndFeel() { setColour (juce::TableHeaderComponent::textColourId, StudioColours::vorladebug); }

void Editor::LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                         bool isVertical, int thumbStart, int thumbSize, bool isMouseOver,
                                         bool isMouseDown)
{
    if (isMouseOver || isMouseDown)
        g.fillAll (juce::Colour (0xFF303030));
    juce::LookAndFeel_V3::drawScrollbar (g, bar, x, y, width, height, isVertical, thumbStart, thumbSize, isMouseOver,
                                         isMouseDown);
}

void Editor::LookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // Draws just a one-pixel line along the bottom and fills nothing else, leaving the view behind
    // the header to show.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0, header.getHeight() - 1, header.getWidth(), 1);
}
} // namespace Code
