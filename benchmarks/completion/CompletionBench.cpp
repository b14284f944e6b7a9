/*
 * Times a completion request through the editor's popup against libclang reparsing and completing
 * the same text at the same place. A temporary project gives both sides one source text and one
 * include folder. The popup's median becomes the measured value and libclang's median the floor,
 * for a member access and for an explicit request. The static entry at the end registers the pair
 * for main to run.
 */
#include "benchmarks/Figure.h"
#include "platform/ClangArguments.h"
#include "studio/completion/AutoComplete.h"
#include "studio/completion/ClangUnit.h"
#include "studio/completion/Completions.h"

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

/** A project in a temporary folder: a header with the standard headers a user's code pulls in. */
struct Project
{
    // Used as a folder, not a file. Its own destructor would not remove a folder with content, so
    // ~Project empties it first, while this member still exists.
    juce::TemporaryFile root;
    juce::File include, folder, source;
    juce::String text;

    Project()
    {
        include = root.getFile().getChildFile ("include");
        folder = root.getFile().getChildFile ("src/examples");
        source = folder.getChildFile ("Bench.k");
        include.createDirectory();
        folder.createDirectory();
        include.getChildFile ("Bench.h").replaceWithText (
            "#include <vector>\n#include <string>\n#include <map>\n#include <functional>\n"
            "#include <cmath>\n#include <algorithm>\n"
            "struct Voice { float level; void setLevel (float); void setLevel (double, int);"
            " std::vector<float> buffer; std::string name; };\n");
    }

    // Keeps the text in memory and the file on disk equal, as the popup, the unit and libclang are
    // all given both the path and the text.
    void write (const juce::String& newText)
    {
        text = newText;
        source.replaceWithText (text);
    }

    ~Project() { root.getFile().deleteRecursively(); }
};

/** Median of repeated runs, in milliseconds. */
template <typename Work>
double medianMs (Work&& work, int runs = 15)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = Clock::now();
        work();
        times.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
    }
    // With the default 15 runs this picks times[7], the true middle, so a few slow runs do not
    // move the result. At least one run is needed, or there is no element to return.
    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}

Figure measure (const char* name, const juce::String& text, int line, int column, Code::CompletionContext context)
{
    Project project;
    project.write (text);
    const Code::ClangUnit::Place place{ project.source, project.folder, project.include };

    // Ours: from the key to the filled menu, through the editor's popup: reparse the editor's
    // text, complete, fill the records, sort, prune and open the menu at the caret.
    juce::CodeDocument document;
    document.replaceAllContent (project.text);
    juce::CodeEditorComponent editor (document, nullptr);
    editor.setSize (600, 400);
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.moveCaretTo (juce::CodeDocument::Position (document, line, column), false);
    // The callback refers to the local place, which is declared earlier and so outlives the popup.
    Code::AutoComplete popup (editor, [&] { return place; });
    // One untimed request goes first, so that work done just once stays out of the warm figure.
    popup.build (context);
    const double ours = medianMs (
        [&]
        {
            popup.build (context);
            juce::PopupMenu::dismissAllActiveMenus();
        });
    Code::ClangUnit unit;
    unit.load (place, project.text);
    juce::String ignored;
    const unsigned resultCount = unit.complete (line, column, ignored)->NumResults;

    // The floor: libclang alone, reparsing and completing the same text at the same place.
    auto arguments = Code::ClangUnit::fixedArguments();
    std::vector<std::string> owned;
    for (auto& a : Platform::completionArguments (arguments, project.folder, project.include))
        owned.push_back (a.toStdString());
    // Filled in a second loop because these pointers lead into the strings of owned: adding a
    // string later could move them and leave the pointers dangling.
    std::vector<const char*> argv;
    for (auto& a : owned)
        argv.push_back (a.c_str());
    const auto path = project.source.getFullPathName().toStdString();
    const auto content = project.text.toStdString();
    // Borrows the characters of path and content, so both must live until the last libclang call
    // below.
    CXUnsavedFile unsaved{ path.c_str(), content.c_str(), static_cast<unsigned long> (content.size()) };
    CXIndex index = clang_createIndex (0, 0);
    CXTranslationUnit tu =
        clang_parseTranslationUnit (index, path.c_str(), argv.data(), (int) argv.size(), &unsaved, 1,
                                    CXTranslationUnit_PrecompiledPreamble | CXTranslationUnit_CacheCompletionResults);
    const double floor = medianMs (
        [&]
        {
            clang_reparseTranslationUnit (tu, 1, &unsaved, clang_defaultReparseOptions (tu));
            // Line and column count from 0 here but from 1 in libclang: 4, 6 becomes 5, 7.
            auto* results =
                clang_codeCompleteAt (tu, path.c_str(), (unsigned) line + 1, (unsigned) column + 1, &unsaved, 1,
                                      CXCodeComplete_IncludeMacros | CXCodeComplete_IncludeCodePatterns
                                          | CXCodeComplete_IncludeBriefComments);
            clang_disposeCodeCompleteResults (results);
        });
    // The unit goes before the index it was created in, as libclang requires.
    clang_disposeTranslationUnit (tu);
    clang_disposeIndex (index);

    return { std::string (name) + " (" + std::to_string (resultCount) + " results)", "ms", ours, floor, 1.25 };
}

std::vector<Figure> measureAll()
{
    const juce::String head = "#include \"Bench.h\"\nvoid play()\n{\n    Voice v;\n";
    return { measure ("completion: warm member request vs libclang", head + "    v.\n}\n", 4, 6,
                      Code::CompletionContext::MemberAccess),
             measure ("completion: warm Ctrl+Space request vs libclang", head + "    \n}\n", 4, 4,
                      Code::CompletionContext::Explicit) };
}

const Figures::Entry entry ("completion", measureAll);
} // namespace
