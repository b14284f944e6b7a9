#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** The "Background" source: an image carried as a preprocessor definition of adjacent string
    literals, each the standard Base64 of one 1024-byte piece of the image file. */
struct BackgroundSource
{
    static constexpr const char* firstLine = "#define BACKGROUND \\";

    static juce::String encode (const juce::MemoryBlock& imageFile);

    /** The text begins the way encode writes it. */
    static bool isBackground (const juce::String& text);

    /** The image file's bytes; empty when the text holds none. */
    static juce::MemoryBlock decode (const juce::String& text);
};
} // namespace Code
