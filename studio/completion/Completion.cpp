/*
 * Turns one libclang completion string into plain fields that the popup can sort and show. set
 * reads the chunks in order and copies their text, so a record no longer depends on libclang's
 * results once set returns; it then renames operator methods. getKind folds the many cursor kinds
 * into a few groups, and operator< takes the group as its first key, so the sorted records of one
 * group stand together.
 */
#include "studio/completion/Completion.h"

#include "platform/ClangArguments.h"

namespace Code
{
namespace
{
    /** Takes a libclang string, releasing it; an absent text reads as empty. */
    juce::String take (CXString s)
    {
        // The pointer belongs to s, so the text is copied before s is disposed.
        const char* text = clang_getCString (s);
        juce::String result = text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
        clang_disposeString (s);
        return result;
    }

    juce::String withoutInlineNamespace (const juce::String& text)
    {
        // Only a match at the very start is replaced: with the prefix "std::__1::", the text
        // "std::__1::string" becomes "std::string".
        for (auto& prefix : Platform::standardLibraryInlinePrefixes())
            if (text.startsWith (prefix))
                return "std::" + text.substring (prefix.length());
        return text;
    }

    const juce::String operatorWord = "operator";
} // namespace

void Completion::Chunk::set (CXCompletionString string, unsigned index)
{
    text = take (clang_getCompletionChunkText (string, index));
    kind = clang_getCompletionChunkKind (string, index);
}

void Completion::clear()
{
    kind = CXCursor_NotImplemented;
    availability = CXAvailability_NotAvailable;
    priority = 0;
    parent = resultType = informative = name = arguments = {};
    chunks.clear();
    flags = 0;
}

void Completion::set (int cursorKind, CXCompletionString string)
{
    clear();
    kind = cursorKind;
    chunks.resize (clang_getNumCompletionChunks (string));

    parent = withoutInlineNamespace (take (clang_getCompletionParent (string, nullptr)));
    availability = clang_getCompletionAvailability (string);
    priority = clang_getCompletionPriority (string);

    // Counts the open parentheses. Text inside them gathers in arguments, while the parentheses
    // themselves are left out: "void", "setSize", "(", "int w", ", ", "int h", ")" gives the name
    // "setSize" and the arguments "int w, int h".
    int depth = 0;
    for (unsigned c = 0; c < chunks.size(); ++c)
    {
        auto& chunk = chunks[c];
        chunk.set (string, c);
        switch (chunk.kind)
        {
            case CXCompletionChunk_TypedText: name = chunk.text; break;
            case CXCompletionChunk_Text:
            case CXCompletionChunk_Informative: informative = withoutInlineNamespace (chunk.text); break;
            case CXCompletionChunk_LeftParen: ++depth; break;
            case CXCompletionChunk_RightParen: --depth; break;
            case CXCompletionChunk_ResultType: resultType = chunk.text; break;
            default:
                if (depth > 0)
                    arguments += chunk.text;
                break;
        }
    }

    // An operator method is offered as the operator itself: "operator+=" as "+=", "operator new" as "new".
    if (getKind() == Kind::Function && name.startsWith (operatorWord))
    {
        name = name.substring (operatorWord.length());
        if (name.startsWithChar (' '))
            name = name.substring (1);
        // Makes getKind answer Operator from here on, for binary operators too, since the three
        // operator cursor kinds fall into the same group.
        kind = CXCursor_UnaryOperator;
    }
}

Completion::Kind Completion::getKind (int cursorKind) noexcept
{
    switch (cursorKind)
    {
        case CXCursor_StructDecl:
        case CXCursor_UnionDecl:
        case CXCursor_ClassDecl:
        case CXCursor_EnumDecl: return Kind::Type;
        case CXCursor_FieldDecl:
        case CXCursor_VarDecl:
        case CXCursor_ParmDecl: return Kind::Variable;
        case CXCursor_EnumConstantDecl:
        case CXCursor_TemplateTypeParameter: return Kind::Constant;
        case CXCursor_FunctionDecl:
        case CXCursor_CXXMethod:
        case CXCursor_ConversionFunction:
        case CXCursor_FunctionTemplate: return Kind::Function;
        case CXCursor_Constructor: return Kind::Constructor;
        case CXCursor_Destructor: return Kind::Destructor;
        case CXCursor_InvalidFile:
        case CXCursor_NoDeclFound:
        case CXCursor_NotImplemented:
        case CXCursor_InvalidCode: return Kind::Invalid;
        case CXCursor_UnaryOperator:
        case CXCursor_BinaryOperator:
        case CXCursor_CompoundAssignOperator: return Kind::Operator;
        default: return Kind::Unknown;
    }
}

bool Completion::isIgnored() const
{
    // The first test catches a name that repeats its class, such as "String" in "juce::String".
    return parent.contains ("::" + name) || name.startsWithChar ('_') || parent.isEmpty() || parent == "std"
           || (parent == "vorla" && resultType.contains ("Control"));
}

bool Completion::operator<(const Completion& other) const
{
    // The kind's value in the enum decides first; AutoComplete::show relies on this for its one
    // header per kind.
    const auto a = static_cast<int> (getKind()), b = static_cast<int> (other.getKind());
    if (a != b)
        return a < b;

    // Byte order, as the records came from libclang's UTF-8.
    if (const int c = std::strcmp (informative.toRawUTF8(), other.informative.toRawUTF8()); c != 0)
        return c < 0;
    // By bytes, "Zoo" comes before "add". Overloads with the same name and informative text are
    // equivalent here, neither being less than the other.
    return std::strcmp (name.toRawUTF8(), other.name.toRawUTF8()) < 0;
}
} // namespace Code
