#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** A text cut into lines at CR, LF, CR LF or LF LF, shared by the console's colouring and the
    debugger's output reader. Only the first `limit` characters are looked at. */
class Lines
{
public:
    struct Line
    {
        juce::String text;
        int start = 0;
        /** With endings stripped: the index of the ending's first character; else just after it. */
        int end = 0;
    };

    Lines (const juce::String& text, bool stripEndings);

    int size() const noexcept { return (int) lines.size(); }
    const Line& operator[] (int i) const { return lines[(size_t) i]; }
    auto begin() const { return lines.begin(); }
    auto end() const { return lines.end(); }

    static constexpr int limit = 100000;

private:
    std::vector<Line> lines;
};
} // namespace Code
