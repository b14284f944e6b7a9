/*
 * Exchanges text with the debugger program through its pipes. send clears idle, and getOutput sets
 * it again once a read returns -1, so the owner must keep calling getOutput for isIdle to become
 * true.
 */
#include "studio/debugger/DebuggerTool.h"

#include <vector>

namespace Code
{
Debugger::Tool::Tool (const juce::StringArray& commandLine, const juce::File& workingDirectory)
    : Builder::Tool (commandLine, workingDirectory, wantStdOut | wantStdErr | wantStdIn)
{
}

bool Debugger::Tool::getOutput (juce::String& text)
{
    static thread_local std::vector<char> scratch;
    juce::MemoryOutputStream bytes;

    for (int n = peekProcessOutput(); n > 0; n = peekProcessOutput())
    {
        if ((int) scratch.size() < n + 1)
            scratch.resize ((size_t) n + 1);
        std::fill (scratch.begin(), scratch.begin() + n + 1, 0);
        if (readProcessOutput (scratch.data(), n, true) < n)
            break;
        bytes.write (scratch.data(), (size_t) n);
    }

    int result = 0;
    for (;;)
    {
        char c = 0;
        // Reading byte by byte can pick up what arrived after the last peek; a result of 0 ends
        // the loop without setting idle.
        result = readProcessOutput (&c, 1, true);
        if (result <= 0)
            break;
        bytes.writeByte (c);
    }
    if (result == -1)
        idle = true;

    text = bytes.toUTF8();
    return text.isNotEmpty();
}

void Debugger::Tool::send (const juce::String& command)
{
    idle = false;
    const auto* utf8 = command.toRawUTF8();
    writeProcessInput (utf8, (int) command.getNumBytesAsUTF8());
}
} // namespace Code
