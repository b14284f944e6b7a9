#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace Code
{
class Builder;

/** The text console under the studio's tabs: the mini plugin's console text, a failed build's
    compiler output or the debugger's output, above a one-line command input for the debugger.

    The audio thread only appends to a pending buffer (post); the studio's update moves that text
    into the view on the message thread. Output that comes too often, piles up or is too slow to
    show switches the console off, with a message, so a chatty mini plugin can't swamp the
    message thread. */
class Console : public juce::Component, public juce::Label::Listener
{
public:
    /** The console tab that the studio shows. */
    enum Mode
    {
        none = 0,
        output = 1,
        errors = 2,
        debug = 3
    };

    class Output : public juce::TextEditor
    {
    public:
        ~Output() override;
        /** Appends the text line by line, coloured by what each line is. */
        void add (const juce::String& text);
    };

    class Input : public juce::Label
    {
    public:
        class LookAndFeel : public juce::LookAndFeel_V2
        {
        public:
            void drawLabel (juce::Graphics&, juce::Label&) override;
        };

        class Editor : public juce::TextEditor
        {
        public:
            Editor (const juce::String& name, juce::juce_wchar passwordCharacter);
        };

        Input();
        ~Input() override;

        /** The entry that its editor held as it closed: a line closed on Return reopens with it. */
        void keep (const juce::String& entry) { kept = entry; }

    protected:
        juce::TextEditor* createEditorComponent() override;
        void textWasEdited() override;
        void inputAttemptWhenModal() override;

    private:
        LookAndFeel look;
        juce::String kept;
        bool leaving = false;
    };

    Console();
    ~Console() override;

    /** Audio thread. Queues the mini plugin's text while output is on and less than 10000 bytes
        wait; otherwise the text is dropped. */
    void post (const char* text);

    /** Message thread. Moves the pending text into the view; true when there was some. */
    bool update();

    /** Message thread. Shows text, switching output off when it floods. */
    void addOutput (const juce::String& text);
    /** Message thread. Appends the debugger's new output, without its doubled prompts. */
    void addOutput (Builder&);
    /** Message thread. Replaces the view with a failed build's output, unthrottled. */
    void setOutput (Builder&);

    /** Message thread. Empties the view and switches output on again. */
    void clear();

    void resized() override;
    void labelTextChanged (juce::Label*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    Mode mode = none;
    std::atomic<bool> outputEnabled{ true };

    /** Where debugger commands typed in the input line go; empty while no debugger runs. */
    std::function<void (const juce::String&)> sendCommand;

    Output& getView() noexcept { return view; }
    Input& getInput() noexcept { return input; }

    static constexpr int pendingLimit = 10000;

    static const char* const tooManyOutputs;
    static const char* const tooMuchText;
    static const char* const tooSlow;

private:
    void disable (const char* why);

    juce::CriticalSection lock;
    juce::MemoryBlock pendingText;
    /** The size of the text being shown by update, as it was pending. */
    size_t backlog = 0;
    Output view;
    Input input;

    JUCE_DECLARE_NON_COPYABLE (Console)
};
} // namespace Code
