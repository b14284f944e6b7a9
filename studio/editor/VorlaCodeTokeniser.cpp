#include "studio/editor/VorlaCodeTokeniser.h"

namespace Code
{
VorlaCodeTokeniser::~VorlaCodeTokeniser() = default;

bool VorlaCodeTokeniser::isVorlaKeyword (juce::String::CharPointerType token, int length) noexcept
{
    if (juce::CppTokeniserFunctions::isReservedKeyword (token, length))
        return true;
    const auto is = [&] (const char* word)
    { return length == (int) strlen (word) && token.compareUpTo (juce::CharPointer_ASCII (word), length) == 0; };
    return is ("signal") || is ("event");
}

int VorlaCodeTokeniser::readNextToken (juce::CodeDocument::Iterator& source)
{
    const auto start = source;
    const int type = juce::CPlusPlusCodeTokeniser::readNextToken (source);
    if (type != tokenType_identifier)
        return type;

    // Identifiers of 2 to 16 characters are offered to the keyword test, as C++ keywords are.
    char word[20] = {};
    int length = 0;
    for (auto at = start; at.getPosition() < source.getPosition(); ++length)
    {
        const auto c = at.nextChar();
        if (length < 19)
            word[length] = (char) c;
    }
    if (length < 2 || length > 16)
        return type;
    return isVorlaKeyword (juce::String::CharPointerType (word), length) ? tokenType_keyword : type;
}
} // namespace Code
