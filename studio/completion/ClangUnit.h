#pragma once

#include <clang-c/Index.h>
#include <juce_core/juce_core.h>
#include <memory>
#include <string>

namespace Code
{
/** One source file kept parsed by libclang, reparsed with the editor's current text before each
    request. Message thread only; every call blocks for as long as libclang takes. */
class ClangUnit
{
public:
    ClangUnit() = default;
    ~ClangUnit();

    /** The arguments completion parses with, before this machine's adaptation. */
    static const juce::StringArray& fixedArguments();

    /** Where a source lives: its file, the project's own folder and the root's shared include folder. */
    struct Place
    {
        juce::File file, sourceFolder, includeFolder;
    };

    /** First parse, with text as the file's unsaved contents. Makes the source folder the process's
        working directory, as the build does. Returns false when libclang could not parse. */
    bool load (const Place&, const juce::String& text);

    /** Reparses with new text; parses anew when there is no unit. A failed reparse drops the unit. */
    bool reload (const Place&, const juce::String& text);

    /** Releases the unit and the index. */
    void clear();

    bool isParsed() const noexcept { return unit != nullptr; }

    struct ResultsDeleter
    {
        void operator() (CXCodeCompleteResults* r) const { clang_disposeCodeCompleteResults (r); }
    };
    using Results = std::unique_ptr<CXCodeCompleteResults, ResultsDeleter>;

    /** Completes at a caret given as 0-based line and 0-based character index within that line.
        Fills diagnostics with the request's errors, joined by "; ". Null without a unit. */
    Results complete (int line, int characterIndex, juce::String& diagnostics);

    /** The 1-based byte column libclang wants for a 0-based character index into a line. */
    static int byteColumn (const juce::String& lineText, int characterIndex);

private:
    void refresh (const juce::File& file, const juce::String& text);

    CXIndex index = nullptr;
    CXTranslationUnit unit = nullptr;
    std::string path;
    std::string content;
    CXUnsavedFile unsavedFile{};

    JUCE_DECLARE_NON_COPYABLE (ClangUnit)
};
} // namespace Code
