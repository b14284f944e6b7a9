/*
 * Carries debug data from the mini plugin to the watcher in two steps: take copies it and notes
 * what was found, tell delivers the graph and text from those copies.
 */
#include "engine/DebugCopy.h"

#include "engine/DebugRecords.h"

#include <algorithm>

namespace
{
constexpr int textCapacity = vorla::Console::capacity + 1;
}

DebugCopy::DebugCopy()
    : audio (new float[audioCapacity]())
    , graph (std::make_unique<vorla::Graph>())
    , text (new char[textCapacity]())
{
}

void DebugCopy::take (const float* samples, int count, vorla::Graph* source, vorla::Console* console,
                      vorla::Lock& consoleLock) noexcept
{
    // A null pointer or a negative count leaves no audio.
    audioCount = samples != nullptr ? std::clamp (count, 0, audioCapacity) : 0;
    std::copy (samples, samples + audioCount, audio.get());

    hasGraph = source != nullptr && DebugRecords::holdsData (*source);
    if (hasGraph)
    {
        // The plot reads the points only when the graph says they changed.
        if (source->updated)
            DebugRecords::copy (*source, *graph);
        else
            graph->updated = false;
        // Lowered once copied, so unchanged points are not copied again on the next take.
        source->updated = false;
    }

    textLength = 0;
    // An empty console is skipped without touching its lock.
    if (console != nullptr && console->length > 0)
    {
        const vorla::Lock::Scoped hold (consoleLock);
        textLength = DebugRecords::take (*console, text.get(), textCapacity);
    }
}

void DebugCopy::tell (ProcessorWatcher& watcher)
{
    if (hasGraph)
    {
        // Cleared before the call, so a second tell does not deliver the same graph again.
        hasGraph = false;
        watcher.showGraph (*graph);
    }
    if (textLength > 0)
    {
        textLength = 0;
        watcher.showConsoleText (text.get());
    }
}
