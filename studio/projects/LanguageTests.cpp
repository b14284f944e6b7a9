/*
 * Tells the kinds of mini plugin apart by a regular expression for a class head and its base;
 * nothing is parsed, so a match inside a comment counts too.
 */
#include "studio/projects/LanguageTests.h"

#include <regex>

namespace Code
{
namespace
{
    bool search (const std::string& text, const char* pattern)
    {
        const std::regex expression (pattern, std::regex::ECMAScript);
        return std::regex_search (text, expression);
    }
} // namespace

bool LanguageTests::isVSynth (const std::string& text)
{
    // Accepts "class Lead : public Stereo::Synth" but not "DSP::Synth", whose qualifier is not
    // among the optional ones; the closing \b rules out "SynthBase".
    return search (text, R"(\b(class|struct)\s+\w+\s*:\s*(public|protected)?\s*(Stereo::|Mono::)?Synth\b)");
}

bool LanguageTests::isVEffect (const std::string& text)
{
    return search (text, R"(\b(class|struct)\s+\w+\s*:\s*(public|protected)?\s*(Stereo::|Mono::)?Effect\b)");
}

bool LanguageTests::isCSynth (const std::string& text)
{
    return search (text, R"(\b(class|struct)\s+\w+\s*:\s*(public|protected)?\s*(DSP|MiniPlugin)::Synth\b)");
}

bool LanguageTests::isCEffect (const std::string& text)
{
    return search (text, R"(\b(class|struct)\s+\w+\s*:\s*(public|protected)?\s*(DSP|MiniPlugin)::Effect\b)");
}
} // namespace Code
