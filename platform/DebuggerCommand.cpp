#include "platform/DebuggerCommand.h"

namespace Platform
{
juce::StringArray debuggerCommand (const juce::StringArray& arguments, const juce::File& bundle,
                                   const juce::String& stateName)
{
    if (arguments.size() < 2 || arguments[1] != "-lldb")
        return arguments;

    const auto helpers = bundle.getChildFile ("Contents").getChildFile ("Helpers");
    juce::StringArray command{ helpers.getChildFile ("vorla-debugger").getFullPathName(), "--state", stateName,
                               helpers.getChildFile ("vorla-debug-host").getFullPathName() };

    // The program to debug is the toolchain's own name; what follows "--" goes to the debug host.
    const int separator = arguments.indexOf ("--", false, 2);
    if (separator >= 0)
        for (int i = separator + 1; i < arguments.size(); ++i)
            command.add (arguments[i]);
    return command;
}
} // namespace Platform
