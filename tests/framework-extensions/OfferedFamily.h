#pragma once

#include <juce_core/juce_core.h>

/** The family that the system's own font matcher, asked from its command line, draws for a
    pattern such as "Arial:bold"; empty when it cannot be asked. */
inline juce::String familyOfferedFor (const juce::String& pattern)
{
    juce::ChildProcess match;
    if (!match.start (juce::StringArray{ "fc-match", "-f", "%{family[0]}", pattern }))
        return {};
    return match.readAllProcessOutput().trim();
}
