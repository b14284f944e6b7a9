#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** Turns the studio's compile or link arguments into what this machine's clang++ needs: drops
    what only a universal build understands and adds what a loadable shared library needs here. */
juce::StringArray toolchainArguments (const juce::StringArray& arguments);
} // namespace Code
