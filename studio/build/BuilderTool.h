#pragma once

#include "studio/build/Builder.h"

namespace Code
{
/** One step's compiler or linker process. Killed when deleted while it still runs. */
class Builder::Tool : public juce::ChildProcess
{
public:
    /** Starts at once in that folder, standard output and error into one pipe. */
    Tool (const juce::StringArray& commandLine, const juce::File& workingDirectory);
    /** As above, with the child's streams chosen by the framework's stream flags. */
    Tool (const juce::StringArray& commandLine, const juce::File& workingDirectory, int streamFlags);
    virtual ~Tool();

    /** Appends everything the process writes until it closes its output, waiting for that.
        True when text is not empty. */
    virtual bool getOutput (juce::String& text);

    bool hasStarted() const { return started; }

private:
    bool started = false;
};
} // namespace Code
