#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

/** What a debugging run may leave behind in the system: this program's shared blocks and events
    (other programs' sessions may run meanwhile), and child processes of this program. */
namespace Leftovers
{
inline juce::StringArray sharedNames()
{
    juce::StringArray names;
    const auto ours = juce::String ("VorlaDebug.") + juce::String (getpid()) + ".";
    for (const auto& f : juce::File ("/dev/shm").findChildFiles (juce::File::findFiles, false))
        if (f.getFileName().contains (ours))
            names.add (f.getFileName());
    return names;
}

/** Zombies included. */
inline int childProcessCount()
{
    int count = 0;
    const auto self = juce::String (getpid());
    for (const auto& task : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        if (fields.size() > 1 && fields[1] == self)
            ++count;
    }
    return count;
}
} // namespace Leftovers
