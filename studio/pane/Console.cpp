#include "studio/pane/Console.h"

#include "studio/build/Builder.h"
#include "studio/pane/Lines.h"

#include <utility>

namespace Code
{
namespace
{
    /** Shared by every console in the process: two outputs this close together are too many. */
    double lastOutputTime = 0.0;
} // namespace

const char* const Console::tooManyOutputs = "\n[ERROR: Disabling output - too many outputs to process in realtime]";
const char* const Console::tooMuchText = "\n[ERROR: Disabling output - too much text to process in realtime]";
const char* const Console::tooSlow = "\n[ERROR: Disabling output - too slow to process in realtime]";

Console::Output::~Output() = default;

void Console::Output::add (const juce::String& text)
{
    // Each insertion lays out the whole view again, so lines of one colour go in together: a long
    // log costs one insertion per change of colour, not one per line.
    juce::String run;
    juce::Colour runColour;
    const auto append = [this, &run, &runColour]
    {
        if (run.isEmpty())
            return;
        const auto caret = getCaretPosition();
        moveCaretToEnd();
        setColour (juce::TextEditor::textColourId, runColour);
        insertTextAtCaret (run);
        setCaretPosition (caret);
        run.clear();
    };

    for (const auto& line : Lines (text, false))
    {
        juce::Colour colour = juce::Colours::grey;
        if (line.text.startsWith ("(lldb) "))
        {
            if (line.text.length() <= 7)
                continue;
            colour = juce::Colours::black;
        }
        else if (line.text.contains (": error: "))
            colour = juce::Colour (192, 0, 0);
        else if (line.text.contains (": warning: "))
            colour = juce::Colour (192, 96, 0);

        if (colour != runColour)
            append();
        runColour = colour;
        run += line.text;
    }
    append();
}

Console::Input::Editor::Editor (const juce::String& name, juce::juce_wchar passwordCharacter)
    : juce::TextEditor (name, passwordCharacter)
{
    setIndents (50, 4);
}

Console::Input::Input() { setLookAndFeel (&look); }

Console::Input::~Input() { setLookAndFeel (nullptr); }

juce::TextEditor* Console::Input::createEditorComponent()
{
    auto* editor = new Editor (getName(), 0);
    editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    copyAllExplicitColoursTo (*editor);
    const auto map = [&] (int from, int to)
    {
        if (isColourSpecified (from) || getLookAndFeel().isColourSpecified (from))
            editor->setColour (to, findColour (from));
    };
    map (textWhenEditingColourId, juce::TextEditor::textColourId);
    map (backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    map (outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);
    return editor;
}

void Console::Input::textWasEdited()
{
    // The label may copy its closing editor's text before or after its listeners hear of the
    // close, so the entry is taken from what the console kept, not from the label's text.
    const auto entry = std::exchange (kept, {});
    // A line left for another component stays closed: reopening would take the focus back. (The
    // closing editor gives the focus away as it goes, so after Return nobody holds it.)
    auto* focused = getCurrentlyFocusedComponent();
    if (leaving || (focused != nullptr && focused != this && !isParentOf (focused)))
        return;
    // The entry just sent stays selected in a reopened line, so Return sends it again and
    // typing replaces it.
    showEditor();
    if (auto* editor = getCurrentTextEditor())
    {
        editor->setText (entry, false);
        editor->selectAll();
    }
}

void Console::Input::inputAttemptWhenModal()
{
    // A click elsewhere while the line is open closes it, as a loss of focus does.
    const juce::ScopedValueSetter<bool> away (leaving, true);
    juce::Label::inputAttemptWhenModal();
}

void Console::Input::LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto font = getLabelFont (label);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto textColour = label.findColour (juce::Label::textColourId);
    const float alpha = label.isEnabled() ? 1.0f : 0.5f;
    g.setFont (font);
    g.setColour (textColour.withMultipliedAlpha (0.5f));
    const int lines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
    g.drawFittedText ("(lldb) ", area, juce::Justification::left, lines, label.getMinimumHorizontalScale());
    if (!label.isBeingEdited())
    {
        g.setColour (textColour.withMultipliedAlpha (alpha));
        auto shifted = area.withX (area.getX() + 50).withWidth (juce::jmax (0, area.getWidth() - 50));
        g.drawFittedText (label.getText(), shifted, label.getJustificationType(), lines,
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
        g.setColour (label.findColour (juce::Label::outlineColourId));
    else
        g.setColour (juce::Colours::transparentBlack);
    g.drawRect (label.getLocalBounds());
}

Console::Console()
{
    addAndMakeVisible (view);
    view.setMultiLine (true, true);
    view.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain));
    view.setEnabled (false);

    addAndMakeVisible (input);
    input.setEditable (true, false, false);
    input.setColour (juce::Label::backgroundColourId, juce::Colours::lightgrey);
    input.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain));
    input.addListener (this);
}

Console::~Console() { input.removeListener (this); }

void Console::post (const char* text)
{
    if (text == nullptr || !outputEnabled.load (std::memory_order_relaxed))
        return;
    const juce::ScopedLock sl (lock);
    if (pendingText.getSize() > (size_t) pendingLimit - 1)
        return;
    pendingText.append (text, strlen (text));
}

bool Console::update()
{
    // The text is taken out under the lock and shown outside it, so the audio thread never waits
    // for the view.
    juce::MemoryBlock taken;
    {
        const juce::ScopedLock sl (lock);
        if (pendingText.isEmpty())
            return false;
        taken.swapWith (pendingText);
    }
    auto bytes = (int) taken.getSize();
    if (bytes > pendingLimit)
    {
        // Cut at a character boundary, so the view never shows half a letter.
        bytes = pendingLimit;
        const auto* data = static_cast<const unsigned char*> (taken.getData());
        while (bytes > 0 && (data[bytes] & 0xC0) == 0x80)
            --bytes;
    }
    backlog = taken.getSize();
    addOutput (juce::String::fromUTF8 (static_cast<const char*> (taken.getData()), bytes));
    backlog = 0;
    repaint();
    return true;
}

void Console::disable (const char* why)
{
    view.add (why);
    outputEnabled = false;
}

void Console::addOutput (const juce::String& text)
{
    if (!outputEnabled)
        return;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    if (text.isNotEmpty())
    {
        if (start - lastOutputTime < 10.0)
        {
            disable (tooManyOutputs);
            return;
        }
        lastOutputTime = juce::Time::getMillisecondCounterHiRes();

        // The view keeps its scroll position unless it was showing the end.
        juce::Viewport* viewport = nullptr;
        for (auto* child : view.getChildren())
            if (auto* v = dynamic_cast<juce::Viewport*> (child))
                viewport = v;
        const auto visible = viewport != nullptr ? viewport->getViewArea() : juce::Rectangle<int>();
        const bool atBottom = viewport == nullptr || visible.getBottom() >= viewport->getViewedComponent()->getHeight();
        view.add (text);
        if (atBottom)
            view.moveCaretToEnd();
        else
            viewport->setViewPosition (visible.getPosition());

        if (backlog >= (size_t) pendingLimit)
        {
            disable (tooMuchText);
            return;
        }
    }
    if (juce::Time::getMillisecondCounterHiRes() - start > 100.0)
        disable (tooSlow);
}

void Console::addOutput (Builder& builder)
{
    auto text = builder.takeOutput().removeCharacters ("\r").replace ("(lldb) (lldb)", "(lldb)");
    if (text.endsWith ("(lldb) "))
        text = text.dropLastCharacters (7);
    addOutput (text);
}

void Console::setOutput (Builder& builder)
{
    const auto text = builder.takeOutput();
    view.clear();
    view.add (text);
    // The compiler's -v chatter comes first: bring the first error to the top of the view, with
    // the lines that show its source below it. From the end, moving the caret up scrolls until
    // the caret's line is the first one shown.
    // Without a compiler error, the step that failed says why at the end: bring that into view.
    const auto all = view.getText();
    const int error = all.indexOf (": error: ");
    view.moveCaretToEnd();
    if (error >= 0)
        view.setCaretPosition (all.substring (0, error).lastIndexOfChar ('\n') + 1);
}

void Console::clear()
{
    view.clear();
    outputEnabled = true;
}

void Console::resized()
{
    view.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - 20));
    input.setBounds (0, getHeight() - 20, getWidth(), 20);
}

void Console::labelTextChanged (juce::Label*) {}

void Console::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    const auto entry = editor.getText();
    if (sendCommand && entry.isNotEmpty())
        sendCommand (entry);
    input.keep (entry);
    label->setText ({}, juce::sendNotification);
}
} // namespace Code
