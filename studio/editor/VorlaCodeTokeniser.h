#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace Code
{
/** The C++ tokeniser with the DSP language's own words, "signal" and "event", coloured as
    keywords. One is shared by every editor of a studio. Message thread. */
class VorlaCodeTokeniser : public juce::CPlusPlusCodeTokeniser
{
public:
    ~VorlaCodeTokeniser() override;

    /** A C++ keyword, or one of the language's own words (whole token, case-sensitive). */
    static bool isVorlaKeyword (juce::String::CharPointerType token, int length) noexcept;

    int readNextToken (juce::CodeDocument::Iterator&) override;
};
} // namespace Code
