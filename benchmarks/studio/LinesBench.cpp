#include "benchmarks/Figure.h"
#include "studio/pane/Lines.h"

#include <random>

namespace
{
/** A long compiler log's worth of text: lines from empty to a few hundred characters, some with
    characters of two and three bytes, ending in LF or CR LF. */
juce::String mixedLines (int characters)
{
    std::mt19937 random (11);
    juce::String text;
    text.preallocateBytes ((size_t) characters * 2);
    int length = 0;
    while (length < characters)
    {
        const int n = (int) (random() % 200);
        for (int i = 0; i < n; ++i)
        {
            const auto r = random() % 40;
            text += r == 0   ? juce::juce_wchar (0xe9)
                    : r == 1 ? juce::juce_wchar (0x2192)
                             : juce::juce_wchar ('a' + r % 26);
        }
        text += random() % 3 == 0 ? "\r\n" : "\n";
        length += n + 1;
    }
    return text.substring (0, characters);
}

/** The least that any splitter must do: look at every byte once and note where each line ends. */
size_t scanForEndings (const char* bytes, std::vector<size_t>& ends)
{
    ends.clear();
    for (size_t i = 0; bytes[i] != 0; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n'))
            ends.push_back (i);
    return ends.size();
}

std::vector<Figure> measure()
{
    const auto text = mixedLines (Code::Lines::limit);
    const auto* bytes = text.toRawUTF8();
    std::vector<size_t> ends;
    ends.reserve ((size_t) Code::Lines::limit);
    volatile size_t sink = 0;

    const double floor = Figures::bestMicroseconds (50, [&] { sink = sink + scanForEndings (bytes, ends); });
    const double ours =
        Figures::bestMicroseconds (50, [&] { sink = sink + (size_t) Code::Lines (text, false).size(); });
    return { { "console: 100,000 characters of lines split vs a scan for line endings", "us", ours, floor, 3.0 } };
}

const Figures::Entry entry ("console", measure);
} // namespace
