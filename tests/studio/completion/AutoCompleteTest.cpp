/*
 * Drives the code editor's completion popup and checks which rows it shows, what a choice puts
 * into the document and when the popup closes. A Session ties a document, an editor and a popup
 * together; a test then lets the popup build its list from the fixture source, or hands it records
 * made by record(). Keys go straight to the popup's handlers, except in one test that sends them
 * through the display. Choices and closings take effect later than the key that caused them, so
 * tests wait for a condition before they check the outcome.
 */
#include "studio/completion/AutoComplete.h"
#include "framework-extensions/CodeDocument.h"
#include "framework-extensions/CodeEditor.h"
#include "tests/framework-extensions/Snapshot.h"
#include "tests/framework-extensions/Wait.h"

#include <gtest/gtest.h>

#include <map>

using Code::AutoComplete;
using Code::Completion;
using Code::CompletionContext;

namespace
{
// The four constants build on one another and are initialised from top to bottom, so their order
// matters.
const juce::File fixture (VEMO_COMPLETION_FIXTURE);
const juce::File sourceFolder = fixture.getChildFile ("src/examples");
const juce::File source = sourceFolder.getChildFile ("Echo.k");
const Code::ClangUnit::Place place{ source, sourceFolder, fixture.getChildFile ("include") };

/** A plain editor with the studio's trigger: a typed full stop asks for members. */
struct TriggerEditor : public Framework::CodeEditor
{
    TriggerEditor (juce::CodeDocument& d)
        : Framework::CodeEditor (d, nullptr)
    {
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // The base class goes first so that the full stop is already in the document, with the
        // caret behind it, when the popup looks for members.
        const bool used = Framework::CodeEditor::keyPressed (key);
        if (key.getTextCharacter() == '.' && completion != nullptr)
            completion->build (CompletionContext::MemberAccess);
        return used;
    }

    // Not owned. While it is null, as it is until Session's constructor sets it, a full stop is
    // just typed.
    AutoComplete* completion = nullptr;
};

/** An editor on a source, with its popup; the caret goes to the end of the line holding marker. */
struct Session
{
    explicit Session (const juce::String& text, const juce::String& marker = "osc.")
    {
        doc.replaceAllContent (text);
        editor.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 15.0f, juce::Font::plain));
        editor.setBounds (0, 0, 500, 300);
        editor.completion = completion.get();

        // The loop doesn't stop at a match, so the last line holding marker wins, at its first
        // occurrence there. For "\tosc.\n" and "osc." the caret lands at index 1 + 4 = 5, right
        // behind the full stop. Without a match the caret isn't moved.
        const auto lines = juce::StringArray::fromLines (text);
        for (int line = 0; line < lines.size(); ++line)
            if (lines[line].contains (marker))
                editor.moveCaretTo ({ doc, line, lines[line].indexOf (marker) + marker.length() }, false);
    }

    ~Session()
    {
        // The popup goes while the editor and document it refers to are still alive. The wait then
        // lets its window leave the desktop, so that the next test doesn't start with a window of
        // this one.
        completion.reset();
        waitUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
    }

    // Null while no popup is open; tests use this as their sign of open and closed.
    juce::Component* window() const { return completion->window.get(); }

    /** A key as the open popup's window receives it. */
    bool type (juce::juce_wchar c) { return completion->keyPressed (juce::KeyPress ((int) c, {}, c), window()); }
    bool press (int keyCode) { return completion->keyPressed (juce::KeyPress (keyCode), window()); }

    /** Chooses the row with this id, the way a user does: moving down to it and pressing Return. */
    void choose (int itemId)
    {
        // A failed assertion leaves only this function, so the calling test carries on to its own
        // checks.
        ASSERT_NE (window(), nullptr);
        // Counts the selectable rows up to and including the wanted one. Headers are left out
        // because the Down key skips them: with "# VARIABLES", gain, "# FUNCTIONS", setFreq, the
        // row setFreq takes two presses. An unknown id ends up on the last row.
        int downs = 0;
        for (juce::PopupMenu::MenuItemIterator i (*completion); i.next();)
            if (!i.getItem().isSectionHeader && (++downs, i.getItem().itemID == itemId))
                break;

        for (int i = 0; i < downs; ++i)
            window()->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        // Return only sets the choice going. The document changes later, so callers wait for the
        // new text.
        window()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    juce::StringArray rows() const
    {
        // Headers get a "# " in front, so one list of strings shows both the order of the rows and
        // which of them are headers.
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator i (*completion); i.next();)
            texts.add ((i.getItem().isSectionHeader ? "# " : "") + i.getItem().text);
        return texts;
    }

    /** The id of the row whose text begins with start, or 0. */
    int rowId (const juce::String& start) const
    {
        // The first match wins, so a start shared by several overloads has to be long enough to
        // tell them apart. Zero can stand for "not found" because a JUCE menu keeps that id for
        // "nothing chosen".
        for (juce::PopupMenu::MenuItemIterator i (*completion); i.next();)
            if (!i.getItem().isSectionHeader && i.getItem().text.startsWith (start))
                return i.getItem().itemID;
        return 0;
    }

    // Trimmed, so comparisons ignore the indentation and the line end.
    juce::String line() const { return doc.getLine (editor.getCaretPos().getLineNumber()).trim(); }

    // The declaration order is needed: the editor is built on the document and the popup on the
    // editor, and they are destroyed in reverse.
    Framework::CodeDocument doc;
    TriggerEditor editor{ doc };
    std::unique_ptr<AutoComplete> completion = std::make_unique<AutoComplete> (editor, [] { return place; });
};

// Takes the full stop out of the fixture so that a test can type it and set off the trigger
// itself.
juce::String withoutMemberAccess() { return source.loadFileAsString().replace ("osc.", "osc"); }

TEST (AutoComplete, FullStopOpensMembersLettersNarrowBackspaceWidens)
{
    Session s (withoutMemberAccess(), "osc");
    EXPECT_TRUE (s.editor.keyPressed (juce::KeyPress ('.', {}, '.')));
    ASSERT_TRUE (waitUntil ([&] { return s.window() != nullptr; })) << "the popup opens at the caret";
    snapshot (*s.window(), "completion-members");

    const auto rows = s.rows();
    // A missing header has index -1, so these three checks fail for an absent header as well as
    // for a wrong order.
    EXPECT_EQ (rows.indexOf ("# VARIABLES"), 0) << rows.joinIntoString (" | ");
    EXPECT_LT (rows.indexOf ("# VARIABLES"), rows.indexOf ("# FUNCTIONS"));
    EXPECT_LT (rows.indexOf ("# FUNCTIONS"), rows.indexOf ("# OPERATORS"));
    // The first and last positions agree if the name occurs once, but also if it is absent (-1
    // both times); the check for "setFreq(...)" below rules that out.
    EXPECT_EQ (rows.joinIntoString ("|").indexOf ("setFreq"), rows.joinIntoString ("|").lastIndexOf ("setFreq"))
        << "overloads shown once";
    EXPECT_NE (s.rowId ("setFreq(...)"), 0) << rows.joinIntoString (" | ");
    EXPECT_FALSE (rows.joinIntoString ("|").contains ("_hidden"));

    EXPECT_TRUE (s.type ('g'));
    EXPECT_TRUE (s.type ('a'));
    EXPECT_EQ (s.line(), "osc.ga");
    EXPECT_EQ (s.completion->getPrefix(), "ga");
    EXPECT_EQ (s.rows().size(), 1) << "a single row shows without a header";
    EXPECT_TRUE (s.rows()[0].startsWith ("gain(")) << s.rows()[0];

    EXPECT_TRUE (s.press (juce::KeyPress::backspaceKey));
    EXPECT_EQ (s.line(), "osc.g");
    EXPECT_EQ (s.completion->getPrefix(), "g");
    EXPECT_TRUE (s.rows()[0].startsWith ("gain(")) << "names beginning with g are back";

    // The prefix is now "gz".
    EXPECT_TRUE (s.type ('z'));
    EXPECT_TRUE (waitUntil ([&] { return s.window() == nullptr; })) << "nothing matches: the popup closes";
}

TEST (AutoComplete, ChoosingAFunctionInsertsItAndOffersItsOverloads)
{
    Session s (source.loadFileAsString());
    s.completion->build (CompletionContext::MemberAccess);
    ASSERT_NE (s.window(), nullptr);
    s.type ('s');
    s.type ('e');
    // One row is left, without a header, so a single Down in choose() reaches it.
    ASSERT_EQ (s.rows().size(), 1);

    s.choose (1);
    // The typed "se" is completed, not kept in front of the name, which would give
    // "osc.sesetFreq(".
    ASSERT_TRUE (waitUntil ([&] { return s.line() == "osc.setFreq("; })) << s.line();
    EXPECT_EQ (s.editor.getCaretPos().getIndexInLine(), s.doc.getLine (5).trimEnd().length())
        << "the caret follows the insertion";
    ASSERT_TRUE (waitUntil ([&] { return s.window() != nullptr; }));
    EXPECT_EQ (s.completion->getContext(), CompletionContext::ArgumentList);
    snapshot (*s.window(), "completion-overloads");

    const auto rows = s.rows();
    EXPECT_FALSE (rows.joinIntoString ("|").contains ("# ")) << "no headers for overloads";
    const auto withTwo = s.rowId ("setFreq(double hertz, int voice)");
    EXPECT_NE (s.rowId ("setFreq(float hertz)"), 0) << rows.joinIntoString (" | ");
    ASSERT_NE (withTwo, 0) << rows.joinIntoString (" | ");

    // The line already ends in "setFreq(", so this choice has to add only the arguments and the
    // closing bracket.
    s.choose (withTwo);
    ASSERT_TRUE (waitUntil ([&] { return s.line() == "osc.setFreq(double hertz, int voice)"; })) << s.line();
}

TEST (AutoComplete, ABrokenSourceSaysWhyThereAreNoSuggestions)
{
    Session s ("#include \"Missing.h\"\nvoid f()\n{\n    undefinedThing.\n}\n", "undefinedThing.");
    s.completion->build (CompletionContext::MemberAccess);
    ASSERT_NE (s.window(), nullptr);
    const auto rows = s.rows();
    ASSERT_EQ (rows.size(), 1);
    EXPECT_TRUE (rows[0].startsWith ("# No suggestions (")) << rows[0];
    EXPECT_TRUE (rows[0].contains ("'Missing.h' file not found")) << rows[0];
    EXPECT_TRUE (rows[0].endsWith (").")) << rows[0];
    snapshot (*s.window(), "completion-no-suggestions");

    Session empty ("int x;\nint y = x;\n", "int y");
    // An empty list offered directly carries no reason, so the text has no brackets, unlike the
    // one above.
    empty.completion->offer ({}, CompletionContext::MemberAccess);
    EXPECT_EQ (empty.rows(), juce::StringArray ("# No suggestions."));

    // Nothing to choose: Return closes the popup and breaks the line, as it would without it.
    ASSERT_NE (empty.window(), nullptr);
    const int lines = empty.doc.getNumLines();
    EXPECT_TRUE (empty.press (juce::KeyPress::returnKey));
    EXPECT_TRUE (waitUntil ([&] { return empty.window() == nullptr; }));
    EXPECT_EQ (empty.doc.getNumLines(), lines + 1);
}

/** Sends real key presses to the focused window of the display, as a person typing would. */
bool xdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess tool;
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    // False if the tool can't be run, takes longer than 20 seconds or reports an error. The wait
    // blocks this thread, so the typed keys are handled only in the waitUntil that follows the
    // call.
    return tool.start (command) && tool.waitForProcessToFinish (20000) && tool.getExitCode() == 0;
}

TEST (AutoComplete, RealKeysInARealWindow)
{
    Session s (withoutMemberAccess(), "osc");
    // Without a title bar of its own, as the plug-in's window inside its host: the window manager
    // moving a title-bar window closes the menus it has open.
    s.editor.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    s.editor.setVisible (true);
    s.editor.toFront (true);
    // Focus is asked for again on each poll, as a new window may not be able to take it at once.
    // The peer is asked too, because the tool's keys go to whichever window the display has
    // focused.
    ASSERT_TRUE (waitUntil (
        [&]
        {
            s.editor.grabKeyboardFocus();
            return s.editor.hasKeyboardFocus (true) && s.editor.getPeer()->isFocused();
        }));

    ASSERT_TRUE (xdotool ({ "type", "." }));
    ASSERT_TRUE (waitUntil ([&] { return s.window() != nullptr && s.rowId ("gain") != 0; })) << s.line();

    ASSERT_TRUE (xdotool ({ "type", "ga" }));
    ASSERT_TRUE (waitUntil ([&] { return s.completion->getPrefix() == "ga"; })) << s.line();
    EXPECT_EQ (s.line(), "osc.ga");
    EXPECT_EQ (s.rows().size(), 1);

    ASSERT_TRUE (xdotool ({ "key", "BackSpace", "BackSpace" }));
    ASSERT_TRUE (waitUntil ([&] { return s.line() == "osc."; })) << s.line();
    EXPECT_NE (s.rowId ("setFreq"), 0) << "an empty prefix offers every member again";

    ASSERT_TRUE (xdotool ({ "type", "se" }));
    // Waiting here makes sure that Down and Return meet the narrowed list, whose first row is
    // setFreq.
    ASSERT_TRUE (waitUntil ([&] { return s.completion->getPrefix() == "se"; }));
    ASSERT_TRUE (xdotool ({ "key", "Down", "Return" }));
    ASSERT_TRUE (waitUntil (
        [&]
        {
            // An open window alone could still be the member list; the context shows that the
            // overloads have taken its place.
            return s.line() == "osc.setFreq(" && s.completion->getContext() == CompletionContext::ArgumentList
                   && s.window() != nullptr;
        }))
        << s.line();
    snapshot (*s.window(), "completion-real-keys");

    ASSERT_TRUE (xdotool ({ "key", "Escape" }));
    EXPECT_TRUE (waitUntil ([&] { return s.window() == nullptr; })) << "Escape closes the popup";
    // ~Session waits for a desktop without components, and the editor itself would count as one.
    s.editor.removeFromDesktop();
}

Completion record (Completion::Kind kind, const juce::String& name, const juce::String& resultType = {},
                   const juce::String& arguments = {})
{
    // The record's kind field takes a clang cursor, so one cursor stands for each
    // Completion::Kind. A kind missing from this table makes at() throw.
    static const std::map<Completion::Kind, int> cursorOf = {
        { Completion::Kind::Variable, CXCursor_FieldDecl },
        { Completion::Kind::Function, CXCursor_CXXMethod },
        { Completion::Kind::Operator, CXCursor_UnaryOperator },
        { Completion::Kind::Constant, CXCursor_EnumConstantDecl },
        { Completion::Kind::Type, CXCursor_StructDecl },
    };
    Completion r;
    r.kind = cursorOf.at (kind);
    r.availability = CXAvailability_Available;
    // The same for each record, so priority can't be what orders or drops rows in these tests.
    r.priority = 10;
    r.parent = "vorla";
    r.name = name;
    r.resultType = resultType;
    r.arguments = arguments;
    return r;
}

TEST (AutoComplete, ConstantsLeadOnlyAnAllConstantsList)
{
    using K = Completion::Kind;
    Session s ("x\n", "x");

    s.completion->offer ({ record (K::Constant, "Sine"), record (K::Type, "Filter"), record (K::Type, "Delay"),
                           record (K::Constant, "Square") },
                         CompletionContext::Explicit);
    // Sine stays because it comes before the types; Square, which comes after them, is dropped.
    // The space at the end of "Filter " is part of the expected text.
    EXPECT_EQ (s.rows(), (juce::StringArray{ "# CONSTANTS", "Sine", "# TYPES", "Filter ", "Delay " }));

    s.completion->offer ({ record (K::Constant, "Saw"), record (K::Constant, "Sine"), record (K::Constant, "Square") },
                         CompletionContext::Explicit);
    EXPECT_EQ (s.rows(), (juce::StringArray{ "# CONSTANTS", "Saw", "Sine", "Square" }));

    // "S" alone fits all three names; "Sq" leaves Square, and the header goes with the other rows.
    s.type ('S');
    s.type ('q');
    EXPECT_EQ (s.rows(), (juce::StringArray{ "Square" })) << "letters narrow an all-constants list too";
}

TEST (AutoComplete, RowTextRuns)
{
    using K = Completion::Kind;
    const juce::Font font (15.0f);
    const auto longType = juce::String::repeatedString ("t", 50);

    auto overloaded = record (K::Function, "setFreq", "void", "float hertz");
    // The same record is used in two contexts below: the member list shortens its arguments to
    // "(...)", the argument list spells them out.
    overloaded.flags = Completion::HasOverloads;

    struct Case
    {
        Completion r;
        CompletionContext context;
        // Null marks the case with the long result type, whose expected text the loop puts
        // together itself.
        const char* text;
    };

    const std::vector<Case> cases = {
        { record (K::Variable, "gain", "float"), CompletionContext::MemberAccess, "gain float" },
        { record (K::Constant, "Sine"), CompletionContext::MemberAccess, "Sine" },
        { overloaded, CompletionContext::MemberAccess, "setFreq(...) > void" },
        { overloaded, CompletionContext::ArgumentList, "setFreq(float hertz) > void" },
        { record (K::Function, "f", longType), CompletionContext::MemberAccess, nullptr },
        { record (K::Operator, "+=", "Oscillator &", "float offset"), CompletionContext::MemberAccess,
          "+= (float offset) > Oscillator &" },
        { record (K::Operator, "()", "float", "float phase"), CompletionContext::MemberAccess,
          "(float phase) > float" },
        { record (K::Operator, "new", "void *", "size_t"), CompletionContext::MemberAccess, "new(size_t) > void *" },
        { record (K::Operator, "<<"), CompletionContext::MemberAccess, "<< <<" },
    };

    for (auto& c : cases)
    {
        const auto text = AutoComplete::rowText (c.r, font, c.context);
        if (c.text != nullptr)
            EXPECT_EQ (text.getText(), c.text);
        else
            EXPECT_EQ (text.getText(), "f() > " + longType.substring (0, 42) + "...");
    }

    // The name of a function stands out in bold white; its result type is grey.
    const auto function = AutoComplete::rowText (overloaded, font, CompletionContext::MemberAccess);
    EXPECT_TRUE (function.getAttribute (0).font.isBold());
    EXPECT_EQ (function.getAttribute (0).colour, juce::Colours::white);
    EXPECT_EQ (function.getAttribute (function.getNumAttributes() - 1).colour, juce::Colours::grey);
}

TEST (AutoComplete, ChoosingTheCallOperatorReplacesTheFullStop)
{
    using K = Completion::Kind;
    Session s ("\tosc.\n", "osc.");
    s.completion->offer ({ record (K::Operator, "()", "float", "float phase"), record (K::Variable, "gain", "float") },
                         CompletionContext::MemberAccess);
    const auto id = s.rowId ("(float phase)");
    ASSERT_NE (id, 0);

    s.choose (id);
    // The full stop goes as well: "osc." turns into "osc()", not "osc.()".
    EXPECT_TRUE (waitUntil ([&] { return s.line() == "osc()"; })) << s.line();
}

// A choice arrives later than the key that made it. By then the list may have been replaced, or
// the editor and its popup deleted; the late choice must then change nothing.
TEST (AutoComplete, ALateChoiceForAReplacedListOrAGoneEditorDoesNothing)
{
    using K = Completion::Kind;
    {
        Session s ("\tosc.\n", "osc.");
        s.completion->offer ({ record (K::Variable, "gain", "float") }, CompletionContext::MemberAccess);
        // Keeps track of the first window, as window() gives the new one after the second offer.
        // It turns null when that component is deleted.
        juce::Component::SafePointer<juce::Component> old (s.window());
        s.choose (1); // pending
        s.completion->offer ({ record (K::Variable, "frequency", "float") }, CompletionContext::MemberAccess);
        // Checking the line before the old window has gone would pass too early, with the pending
        // choice still to come.
        ASSERT_TRUE (waitUntil ([&] { return old == nullptr; })) << "the old showing has ended and been answered";
        EXPECT_EQ (s.line(), "osc.") << "neither the old nor the new row went in";
    }

    {
        // Held by pointer so that the test can destroy the whole session while the choice is
        // pending.
        auto s = std::make_unique<Session> ("\tosc.\n", "osc.");
        s->completion->offer ({ record (K::Variable, "gain", "float") }, CompletionContext::MemberAccess);
        s->choose (1); // pending
        s.reset();     // editor, popup and document gone before the choice is delivered
    }
    // No document is left to compare, so the test asks that the process survives and that no popup
    // window stays behind.
    EXPECT_TRUE (waitUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; }));
}
} // namespace
