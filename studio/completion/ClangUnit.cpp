/*
 * Keeps one source parsed by libclang and answers completion requests against it. load makes the
 * index and the unit from scratch; reload reparses the unit it has with new text, or falls back on
 * load when there is none, so a reload with the current text comes before complete. path, content
 * and unsavedFile form one set, which refresh renews before a parse and complete reads again. A
 * failed parse or reparse leaves no unit, and complete then returns null.
 */
#include "studio/completion/ClangUnit.h"

#include "platform/ClangArguments.h"

#include <iostream>
#include <vector>

namespace Code
{
namespace
{
    constexpr unsigned parseOptions = CXTranslationUnit_PrecompiledPreamble | CXTranslationUnit_CacheCompletionResults;
    constexpr unsigned completeOptions =
        CXCodeComplete_IncludeMacros | CXCodeComplete_IncludeCodePatterns | CXCodeComplete_IncludeBriefComments;
    constexpr unsigned parsingCategory = 1;

    /** Errors count, and fatal ones; of the parser's own category only the fatal ones. */
    bool isReported (unsigned category, CXDiagnosticSeverity severity)
    {
        if (category == parsingCategory)
            return severity == CXDiagnostic_Fatal;
        return severity == CXDiagnostic_Error || severity == CXDiagnostic_Fatal;
    }
} // namespace

ClangUnit::~ClangUnit() { clear(); }

const juce::StringArray& ClangUnit::fixedArguments()
{
    static const juce::StringArray arguments{ "clang++",
                                              "-std=c++17",
                                              "-cc1",
                                              "-xc++",
                                              "-O0",
                                              "-I.",
                                              "-I../include",
                                              "-fexceptions",
                                              "-I/Library/Developer/CommandLineTools/usr/include",
                                              "-isysroot/Library/Developer/CommandLineTools/SDKs/MacOSX.sdk" };
    return arguments;
}

void ClangUnit::refresh (const juce::File& file, const juce::String& text)
{
    path = file.getFullPathName().toStdString();
    content = text.toStdString();
    // Points into path and content, so these must outlive the calls that get unsavedFile and must
    // not change without a refresh. The length counts UTF-8 bytes, not characters.
    unsavedFile.Filename = path.c_str();
    unsavedFile.Contents = content.c_str();
    unsavedFile.Length = static_cast<unsigned long> (content.size());
}

bool ClangUnit::load (const Place& place, const juce::String& text)
{
    clear();
    refresh (place.file, text);

    const auto arguments = Platform::completionArguments (fixedArguments(), place.sourceFolder, place.includeFolder);
    std::vector<std::string> owned;
    for (auto& a : arguments)
        owned.push_back (a.toStdString());
    // Filled only once owned is complete: another push_back there could move the strings and leave
    // these pointers dangling.
    std::vector<const char*> argv;
    for (auto& a : owned)
        argv.push_back (a.c_str());

    // The parse runs in the project's folder, as a build does. The host's own working directory
    // comes back afterwards: every path handed to libclang is absolute, so later reparses don't
    // depend on it.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    place.sourceFolder.setAsCurrentWorkingDirectory();

    index = clang_createIndex (0, 0);
    unit = clang_parseTranslationUnit (index, path.c_str(), argv.data(), static_cast<int> (argv.size()), &unsavedFile,
                                       1, parseOptions);
    previous.setAsCurrentWorkingDirectory();
    if (unit == nullptr)
        std::cout << "Unable to parse translation unit." << std::endl;
    return unit != nullptr;
}

bool ClangUnit::reload (const Place& place, const juce::String& text)
{
    if (unit == nullptr)
        return load (place, text);

    refresh (place.file, text);
    if (clang_reparseTranslationUnit (unit, 1, &unsavedFile, clang_defaultReparseOptions (unit)) != 0)
    {
        // libclang allows nothing but disposal for a unit whose reparse failed. With it gone, the
        // next reload parses anew.
        clear();
        return false;
    }
    return true;
}

void ClangUnit::clear()
{
    // The unit goes before the index it was made in. exchange leaves null behind, so a second call
    // does nothing, and load can clear an object that holds nothing yet.
    if (unit != nullptr)
        clang_disposeTranslationUnit (std::exchange (unit, nullptr));
    if (index != nullptr)
        clang_disposeIndex (std::exchange (index, nullptr));
}

int ClangUnit::byteColumn (const juce::String& lineText, int characterIndex)
{
    // For "é.x" and index 2 the text before is "é.", 3 bytes in UTF-8, so the column is 4;
    // counting characters would give 3.
    const auto before = lineText.substring (0, characterIndex);
    return static_cast<int> (before.getNumBytesAsUTF8()) + 1;
}

ClangUnit::Results ClangUnit::complete (int line, int characterIndex, juce::String& diagnostics)
{
    diagnostics.clear();
    if (unit == nullptr)
        return nullptr;

    // Taken from the text last parsed, so the caret must belong to that text. A line past the end
    // reads as empty and gives column 1.
    const auto lineText = juce::StringArray::fromLines (juce::String::fromUTF8 (content.c_str()))[line];
    Results results (clang_codeCompleteAt (unit, path.c_str(), static_cast<unsigned> (line + 1),
                                           static_cast<unsigned> (byteColumn (lineText, characterIndex)), &unsavedFile,
                                           1, completeOptions));
    if (results == nullptr)
        return nullptr;

    for (unsigned i = 0; i < clang_codeCompleteGetNumDiagnostics (results.get()); ++i)
    {
        CXDiagnostic d = clang_codeCompleteGetDiagnostic (results.get(), i);
        if (isReported (clang_getDiagnosticCategory (d), clang_getDiagnosticSeverity (d)))
        {
            CXString spelling = clang_getDiagnosticSpelling (d);
            // Empty messages are skipped, so two others read "a; b" with no stray separator. The
            // text belongs to spelling and is copied before that is disposed.
            if (const char* text = clang_getCString (spelling); text != nullptr && *text != 0)
                diagnostics << (diagnostics.isEmpty() ? "" : "; ") << juce::String::fromUTF8 (text);
            clang_disposeString (spelling);
        }
        clang_disposeDiagnostic (d);
    }
    return results;
}
} // namespace Code
