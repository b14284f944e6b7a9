/*
 * Charges the time between two successive marks to a named section; set empties the table for a
 * new block size or sample rate, and operator>> fills it.
 */
#include "engine/debug/DebugProfiler.h"

#include "engine/debug/DebugTimer.h"

#include <cstring>

namespace Debug
{
void Profiler::set (std::initializer_list<const char*> names, double newBlockSize, double newSampleRate) noexcept
{
    if (newBlockSize == blockSize && newSampleRate == sampleRate)
        return;
    blockSize = newBlockSize;
    sampleRate = newSampleRate;
    lastMark = 0;
    std::memset (sections, 0, sizeof (sections));
    count = 0;
    for (const char* name : names)
    {
        if (count == maxSections)
            break;
        // The memset above leaves the 33rd byte zero, so a cut name still ends.
        std::strncpy (sections[count].name, name, 32);
        ++count;
    }
}

Profiler& Profiler::operator>> (int section) noexcept
{
    const double now = Time::timer.getMilliseconds();
    const double elapsed = lastMark == 0 ? 0 : now - lastMark;
    if (elapsed != 0 && section >= 0 && section < count)
    {
        sections[section].total += elapsed;
        sections[section].marks += 1;
    }
    // Moves on even for a section out of range, so that time is charged nowhere.
    lastMark = now;
    return *this;
}

Profiler& Profile::current() noexcept
{
    static thread_local Profiler profile;
    return profile;
}
} // namespace Debug
