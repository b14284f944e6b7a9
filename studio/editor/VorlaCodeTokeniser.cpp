/*
 * Widens JUCE's C++ keyword test by two words of the studio's language.
 */
#include "studio/editor/VorlaCodeTokeniser.h"

namespace Code
{
VorlaCodeTokeniser::~VorlaCodeTokeniser() = default;

bool VorlaCodeTokeniser::isVorlaKeyword (juce::String::CharPointerType token, int length) noexcept
{
    if (juce::CppTokeniserFunctions::isKeyword (token, length))
        return true;
    // The length is compared as well, so "events", with 6 characters, doesn't match "event".
    const auto is = [&] (const char* word)
    { return length == (int) strlen (word) && token.compareUpTo (juce::CharPointer_ASCII (word), length) == 0; };
    return is ("signal") || is ("event");
}

} // namespace Code
