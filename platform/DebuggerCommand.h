#pragma once

#include <juce_core/juce_core.h>

namespace Platform
{
/** The debugger is asked for as the compiler toolchain's "-lldb" mode: compiler, "-lldb", the
    program to debug, "--", its arguments. Here that toolchain has no such mode, so the bundle's own
    debugger driver runs the bundle's debug host instead; both lie in the bundle's Helpers folder.

    The driver and the debug host find the shared debug state under stateName.

    Returns the command to start, or the arguments unchanged when they ask for no debugger. */
juce::StringArray debuggerCommand (const juce::StringArray& arguments, const juce::File& bundle,
                                   const juce::String& stateName);
} // namespace Platform
