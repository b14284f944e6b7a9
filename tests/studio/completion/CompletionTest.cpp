/*
 * Checks code completion end to end, by parsing small sources against fixture headers on disk and
 * looking at the records that come back. Each Request parses its text with a fresh ClangUnit, asks
 * for completions right after a marker and keeps the result, the diagnostics and whether there was
 * an answer. The tests then narrow the records with prune for a context and look them up by name.
 * The last test needs no parse and checks the column arithmetic alone.
 */
#include "studio/completion/ClangUnit.h"
#include "studio/completion/Completions.h"

#include <gtest/gtest.h>

using Code::ClangUnit;
using Code::Completion;
using Code::CompletionContext;
using Code::Completions;

namespace
{
// These constants build on one another, so their order matters: globals in one file are
// initialised from top to bottom.
const juce::File fixture (VEMO_COMPLETION_FIXTURE);
const juce::File sourceFolder = fixture.getChildFile ("src/examples");
const juce::File source = sourceFolder.getChildFile ("Echo.k");
const ClangUnit::Place place{ source, sourceFolder, fixture.getChildFile ("include") };

/** Completes at the end of the line holding "osc." in text, as the editor would ask. */
struct Request
{
    Completions completions;
    juce::String diagnostics;
    // False when complete returned null; completions then stays empty, so tests assert this before
    // they read the records.
    bool answered = false;

    Request (const juce::String& text, const juce::String& lineMarker = "osc.")
    {
        // Start somewhere else: headers must be found whatever the working directory was.
        const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory);
        elsewhere.setAsCurrentWorkingDirectory();

        ClangUnit unit;
        unit.reload (place, text);
        // The host's working directory is its own: the parse leaves it as it was.
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), elsewhere);
        // The caret goes after the marker's first occurrence, so text must contain the marker and
        // must not hold it any earlier. The match is case-sensitive: "Oscillator osc; osc."
        // matches only at the final "osc.".
        const auto lines = juce::StringArray::fromLines (text);
        int line = 0;
        while (line < lines.size() && !lines[line].contains (lineMarker))
            ++line;
        auto results = unit.complete (line, lines[line].indexOf (lineMarker) + lineMarker.length(), diagnostics);
        answered = results != nullptr;
        if (answered)
            completions.assign (*results);
    }
};

// Returns the first match as a pointer into records, valid only while that vector lives.
// Duplicates go unnoticed here, so a test for uniqueness has to count.
const Completion* find (const std::vector<Completion>& records, const juce::String& name)
{
    for (auto& r : records)
        if (r.name == name)
            return &r;
    return nullptr;
}
} // namespace

TEST (Completion, MemberAccessInASubFolderProjectOffersEachMemberOnceAndDropsInternals)
{
    Request request (source.loadFileAsString());
    ASSERT_TRUE (request.answered);
    EXPECT_EQ (request.diagnostics, "");

    const auto visible = request.completions.prune (CompletionContext::MemberAccess);

    const auto* setFreq = find (visible, "setFreq");
    ASSERT_NE (setFreq, nullptr);
    EXPECT_EQ (setFreq->getKind(), Completion::Kind::Function);
    // For member access the overloads fold into one record that carries this flag, hence the count
    // of exactly one below.
    EXPECT_EQ (setFreq->flags & Completion::HasOverloads, Completion::HasOverloads);
    EXPECT_EQ (std::count_if (visible.begin(), visible.end(), [] (auto& r) { return r.name == "setFreq"; }), 1);

    const auto* plusAssign = find (visible, "+=");
    ASSERT_NE (plusAssign, nullptr) << "operator+= is offered as the operator +=";
    EXPECT_EQ (plusAssign->getKind(), Completion::Kind::Operator);
    ASSERT_NE (find (visible, "()"), nullptr);

    const auto* label = find (visible, "label");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getKind(), Completion::Kind::Variable);
    EXPECT_TRUE (label->resultType.startsWith ("std::")) << label->resultType;
    EXPECT_EQ (label->parent, "vorla::Oscillator");

    EXPECT_EQ (find (visible, "_hidden"), nullptr);
    EXPECT_EQ (find (visible, "Oscillator"), nullptr) << "the class's own name inside it";
    for (auto& r : visible)
    {
        EXPECT_NE (r.getKind(), Completion::Kind::Constructor);
        EXPECT_NE (r.getKind(), Completion::Kind::Destructor);
    }

    // Sorted by kind: variables, then functions, then operators.
    for (size_t i = 1; i < visible.size(); ++i)
        EXPECT_LE (static_cast<int> (visible[i - 1].getKind()), static_cast<int> (visible[i].getKind()));
}

TEST (Completion, ArgumentListKeepsEveryOverloadWithItsArguments)
{
    Request request (source.loadFileAsString());
    ASSERT_TRUE (request.answered);

    auto visible = request.completions.prune (CompletionContext::ArgumentList);
    Code::hideNotStartingWith (visible, "setFreq");

    juce::StringArray shown;
    // Records that fail the prefix may still be in the list, marked Hidden, so the loop has to
    // skip them.
    for (auto& r : visible)
        if ((r.flags & Completion::Hidden) == 0)
            shown.add (r.arguments);
    // Sorting makes the expected text independent of the order in which the overloads arrive.
    shown.sort (false);
    EXPECT_EQ (shown.joinIntoString (" | "), "double hertz, int voice | float hertz");
}

TEST (Completion, ABrokenSourceReportsItsErrorsJoined)
{
    // The text stops at the caret with the function body still open, as it does while someone is
    // typing.
    Request request ("#include \"Missing.h\"\n#include \"Fixture.h\"\nvoid play() { vorla::Oscillator osc; osc.");
    EXPECT_TRUE (request.diagnostics.contains ("'Missing.h' file not found")) << request.diagnostics;
    EXPECT_FALSE (request.diagnostics.startsWith ("; "));
}

TEST (Completion, NonAsciiTextBeforeTheCaretCompletesAtTheCaret)
{
    // The accented letters and the note take 4 bytes more than they have characters. A caret
    // counted in characters would therefore land just before "osc." instead of after it.
    const juce::String text =
        juce::String::fromUTF8 ("#include \"Fixture.h\"\n"
                                "void play() {\n"
                                "    vorla::Oscillator osc; /* \xc3\xa9t\xc3\xa9 \xe2\x99\xaa */ osc.\n"
                                "}\n");
    Request request (text);
    ASSERT_TRUE (request.answered);
    EXPECT_NE (find (request.completions.prune (CompletionContext::MemberAccess), "setFreq"), nullptr);
}

TEST (Completion, ByteColumnCountsUtf8Bytes)
{
    const auto line = juce::String::fromUTF8 ("a\xc3\xa9\xe2\x99\xaa.");
    EXPECT_EQ (ClangUnit::byteColumn (line, 0), 1);
    // Takes a character index from 0 and gives a byte column from 1: "a" is 1 byte and "é" 2, so
    // index 2 gives 1 + 3 = 4. The note adds 3 and the dot 1, so index 4 gives 8.
    EXPECT_EQ (ClangUnit::byteColumn (line, 2), 4);
    EXPECT_EQ (ClangUnit::byteColumn (line, 4), 8);
}
