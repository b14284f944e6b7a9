/*
 * Writes bytes as one macro of quoted Base64 pieces, and reads them back by splitting the text at
 * the quotes.
 */
#include "studio/projects/BackgroundSource.h"

namespace Code
{
juce::String BackgroundSource::encode (const juce::MemoryBlock& data)
{
    constexpr size_t piece = 1024;
    juce::String text (firstLine);
    text << "\n";
    for (size_t at = 0; at < data.getSize(); at += piece)
    {
        // The backslash carries the macro on to the next line: 2500 bytes become pieces of 1024,
        // 1024 and 452 with two such joins.
        if (at > 0)
            text << "\\\n";
        const auto size = std::min (piece, data.getSize() - at);
        text << "\"" << juce::Base64::toBase64 (static_cast<const char*> (data.getData()) + at, size) << "\"";
    }
    return text;
}

bool BackgroundSource::isBackground (const juce::String& text) { return text.startsWith (firstLine); }

juce::MemoryBlock BackgroundSource::decode (const juce::String& text)
{
    if (!isBackground (text))
        return {};
    // Each piece is padded by itself, so the pieces are decoded one at a time.
    juce::MemoryOutputStream out;
    const auto body = text.fromFirstOccurrenceOf ("\n", false, false);
    for (auto& token : juce::StringArray::fromTokens (body, "\"", ""))
    {
        // What lies between two literals is a backslash and a line break, which shrinks to nothing
        // and is skipped. One undecodable piece empties the whole result.
        const auto piece = token.removeCharacters ("\\\r\n ");
        if (piece.isNotEmpty() && !juce::Base64::convertFromBase64 (out, piece))
            return {};
    }
    return out.getMemoryBlock();
}
} // namespace Code
