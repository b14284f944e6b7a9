#pragma once

#include "studio/build/BuilderTool.h"
#include "studio/debugger/Debugger.h"

namespace Code
{
/** The debugger program: commands go to its standard input, and its output is read without ever
    blocking the message thread. */
class Debugger::Tool : public Builder::Tool
{
public:
    /** Starts at once, with standard output, standard error and an input pipe. */
    Tool (const juce::StringArray& commandLine, const juce::File& workingDirectory);

    /** Replaces text with whatever can be read now; true when that is not empty. Sets idle
        once nothing more is ready. */
    bool getOutput (juce::String& text) override;

    /** Writes a command; the program is busy again until it has printed everything. */
    void send (const juce::String& command);

    bool isIdle() const noexcept { return idle; }

private:
    bool idle = false;
};
} // namespace Code
