#pragma once

#include <clang-c/Index.h>
#include <juce_core/juce_core.h>
#include <vector>

namespace Code
{
/** Why a completion request was made, and so which records it offers. */
enum class CompletionContext
{
    Explicit = 0,     // Ctrl+Space
    MemberAccess = 1, // a typed trigger character
    ArgumentList = 3  // the overloads of one function, with their arguments
};

/** One libclang completion result, reduced to what the popup shows and orders by. */
struct Completion
{
    /** What the popup groups records by, from libclang's cursor kind. */
    enum class Kind
    {
        Unknown = -1,
        Variable = 1,
        Function = 2,
        Operator = 3,
        Constructor = 4,
        Destructor = 5,
        Constant = 6,
        Type = 7,
        Invalid = 9
    };

    enum Flag : int
    {
        HasOverloads = 1, // the first record of a name that later records share
        Overload = 2,     // a later record with the name of an earlier one
        Hidden = 4        // not offered: a weaker overload, or filtered out by the prefix
    };

    struct Chunk
    {
        juce::String text;
        CXCompletionChunkKind kind = CXCompletionChunk_Text;

        void set (CXCompletionString, unsigned index);
    };

    int kind = CXCursor_NotImplemented;
    int availability = CXAvailability_NotAvailable;
    unsigned priority = 0;
    juce::String parent;
    juce::String resultType;
    juce::String informative;
    juce::String name;
    juce::String arguments;
    std::vector<Chunk> chunks;
    int flags = 0;

    void clear();

    /** Fills the record from one libclang result. */
    void set (int cursorKind, CXCompletionString);

    static Kind getKind (int cursorKind) noexcept;
    Kind getKind() const noexcept { return getKind (kind); }

    bool isAvailable() const noexcept { return availability < CXAvailability_NotAvailable; }

    /** True for what a user should never be offered: the class's own name inside it, reserved names,
        names without a context and the standard library's and the library's internals. */
    bool isIgnored() const;

    /** By kind, then by informative text, then by name. */
    bool operator<(const Completion&) const;
};
} // namespace Code
