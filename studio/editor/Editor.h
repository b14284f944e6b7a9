#pragma once

#include "framework-extensions/CodeEditor.h"
#include "studio/completion/AutoComplete.h"
#include "studio/debugger/Breakpoint.h"
#include "studio/debugger/VariablesComponent.h"
#include "studio/projects/Template.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace Code
{
class Debugger;

/** The editor of one project file on a studio tab: dark colours, the studio's keyword colouring,
    completion opened by Ctrl/Cmd+Space and by typed member-access characters, and, for the
    "Background" source, the picture that its text carries. Message thread. */
class Editor : public Framework::CodeEditor
{
public:
    /** The look of the editor, its scroll bars and the variables view's table header, whose
        column names are drawn in the debug colour: the framework's black is lost on the dark view. */
    class LookAndFeel : public juce::LookAndFeel_V3
    {
    public:
        LookAndFeel();
        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                            int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
        void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    };

    /** The line numbers, with a marker behind each breakpoint line; a click flips the line's
        breakpoint. */
    class GutterComponent : public juce::CodeEditorComponent::GutterComponent
    {
    public:
        explicit GutterComponent (Editor&);
        ~GutterComponent() override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        Editor& editor;
    };

    Editor (Source& source, Template<5>& project, juce::CodeTokeniser& tokeniser);
    ~Editor() override;

    static juce::CodeEditorComponent::ColourScheme getColourScheme();

    /** Whether the characters before the caret make a completion request worth making. */
    bool isCompletable() const;

    /** Opens the completion popup at the caret. With `completionRequested` set, the request goes
        there instead (a test watching the triggers). */
    void requestCompletion (CompletionContext);
    std::function<void (Editor&, CompletionContext)> completionRequested;

    /** Flips the line's breakpoint flag in the document (1-based line), and tells a running
        debugger. */
    void toggleBreakpoint (int line) override;

    /** The running debugger, or null; it moves the editor to where the program stopped. */
    void setDebugger (Debugger*);
    /** Highlights the paused line and shows the variables once the debugger has them. */
    void setLocation (const Location&);
    /** Forgets the paused line and hides the variables. */
    void resetLocation (bool skipRepaint = false);
    const Location& getLocation() const noexcept { return location; }
    VariablesComponent& getVariables() noexcept { return variables; }
    void resized() override;
    void setLineNumbersShown (bool) override;

    /** Forgets the decoded picture so that the next paint decodes the text again. */
    void dropImage() { image = {}; }
    bool showsImage() const { return image.isValid(); }

    Source& getSource() noexcept { return source; }
    /** The completion popup that the editor's key triggers open. */
    AutoComplete& getAutoComplete() noexcept { return *autoComplete; }
    Template<5>& getProject() noexcept { return project; }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void insertTextAtCaret (const juce::String&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void decodeImage();
    void showAsPicture();

    Template<5>& project;
    Source& source;
    LookAndFeel lookAndFeel;
    juce::Image image;
    std::unique_ptr<AutoComplete> autoComplete;
    Debugger* debugger = nullptr;
    Location location;
    VariablesComponent variables;

    JUCE_DECLARE_NON_COPYABLE (Editor)
};

/** A word that can name a variable: not empty, not starting with a digit, only ASCII letters,
    digits and '_'. */
bool isVariableName (const juce::String&);
} // namespace Code
