#include "studio/pane/Lines.h"

#include <cstring>

namespace Code
{
namespace
{
    bool beginsCharacter (char byte) noexcept { return (static_cast<unsigned char> (byte) & 0xc0) != 0x80; }

    /** The characters of UTF-8 text between two bytes: every byte but a continuation begins one. */
    int charactersIn (const char* from, const char* to) noexcept
    {
        int n = 0;
        for (; from < to; ++from)
            n += beginsCharacter (*from) ? 1 : 0;
        return n;
    }

    /** Where the character after the first n of the text begins. */
    const char* afterCharacters (const char* from, int n) noexcept
    {
        for (; n > 0 && *from != 0; --n)
            do
                ++from;
            while (!beginsCharacter (*from));
        return from;
    }
} // namespace

Lines::Lines (const juce::String& text, bool stripEndings)
{
    // One pass over the UTF-8 bytes: a juce::String finds a character by its index only by walking
    // from the start, so indexing it in a loop would cost the square of the length.
    const auto line = [] (const char* from, const char* to)
    { return juce::String (juce::CharPointer_UTF8 (from), juce::CharPointer_UTF8 (to)); };

    const char* p = text.toRawUTF8();
    int index = 0;
    while (index < limit && *p != 0)
    {
        const char* ending = p + std::strcspn (p, "\r\n");
        int length = charactersIn (p, ending);
        if (index + length >= limit)
        {
            // The limit falls within this line: what lies before it is the last line.
            length = limit - index;
            lines.push_back ({ line (p, afterCharacters (p, length)), index, limit });
            return;
        }
        if (*ending == 0)
        {
            lines.push_back ({ line (p, ending), index, index + length });
            return;
        }
        const int endingIndex = index + length;
        // CR LF and LF LF are one ending each; a line feed beyond the limit is not looked at.
        const int endingLength = ending[1] == '\n' && endingIndex + 1 < limit ? 2 : 1;
        const char* next = ending + endingLength;
        if (stripEndings)
            lines.push_back ({ line (p, ending), index, endingIndex });
        else
            lines.push_back ({ line (p, next), index, endingIndex + endingLength });
        index = endingIndex + endingLength;
        p = next;
    }
}
} // namespace Code
