#include "studio/build/BuilderTool.h"

namespace Code
{
Builder::Tool::Tool (const juce::StringArray& commandLine, const juce::File& workingDirectory)
    : Tool (commandLine, workingDirectory, wantStdOut | wantStdErr)
{
}

Builder::Tool::Tool (const juce::StringArray& commandLine, const juce::File& workingDirectory, int streamFlags)
{
    // The child inherits the working directory at the moment it is started; keeping it current
    // only for that moment leaves the rest of the process, and other builders, undisturbed.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    workingDirectory.setAsCurrentWorkingDirectory();
    started = start (commandLine, streamFlags);
    previous.setAsCurrentWorkingDirectory();
}

Builder::Tool::~Tool()
{
    if (isRunning())
    {
        kill();
        waitForProcessToFinish (1000); // collects it, so no finished child lingers
    }
}

bool Builder::Tool::getOutput (juce::String& text)
{
    text += readAllProcessOutput();
    return text.isNotEmpty();
}
} // namespace Code
