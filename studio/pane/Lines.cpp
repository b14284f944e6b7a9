#include "studio/pane/Lines.h"

namespace Code
{
Lines::Lines (const juce::String& text, bool stripEndings)
{
    const auto all = text.substring (0, limit);
    const int length = all.length();
    int position = 0;
    while (position < length)
    {
        int at = position;
        while (at < length && all[at] != '\r' && all[at] != '\n')
            ++at;
        if (at == length)
            break;
        const int endingLength = (at + 1 < length && all[at + 1] == '\n') ? 2 : 1;
        const int afterEnding = at + endingLength;
        if (stripEndings)
            lines.push_back ({ all.substring (position, at), position, at });
        else
            lines.push_back ({ all.substring (position, afterEnding), position, afterEnding });
        position = afterEnding;
    }
    if (position < length)
        lines.push_back ({ all.substring (position), position, length });
}
} // namespace Code
