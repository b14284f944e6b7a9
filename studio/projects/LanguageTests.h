#pragma once

#include <string>

namespace Code
{
/** Whether a source text holds a mini plugin of each kind: a class deriving from the Vorla
    library's Synth or Effect, or from the C++ interface's. Searched anywhere in the text. */
struct LanguageTests
{
    static bool isVSynth (const std::string& text);
    static bool isVEffect (const std::string& text);
    static bool isCSynth (const std::string& text);
    static bool isCEffect (const std::string& text);
};
} // namespace Code
