#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace Code
{
/** The C++ tokeniser of the studio's editors. The studio installs isVorlaKeyword as the
    framework's process-wide keyword test, so the DSP language's own words, "signal" and "event",
    are coloured as keywords. Message thread. */
class VorlaCodeTokeniser : public juce::CPlusPlusCodeTokeniser
{
public:
    ~VorlaCodeTokeniser() override;

    /** A C++ keyword, or one of the language's own words (whole token, case-sensitive). */
    static bool isVorlaKeyword (juce::String::CharPointerType token, int length) noexcept;
};
} // namespace Code
