#pragma once

#include "engine/ProcessorWatcher.h"
#include "engine/debug/DebugState.h"
#include "vorla/Console.h"
#include "vorla/Graph.h"

#include <memory>

/** What the window is shown of a mini plugin's debug records: its debug audio, graph and console
    text, copied while the plug-in lock keeps the mini plugin loaded. The hand-over to the window
    runs after that lock is released, when a load or an unload may already have destroyed the
    object and closed the library; it reads these copies only.

    Whoever holds the processor's watcher lock may use it. All the room is allocated when it is
    built, so taking and telling allocate nothing. */
class DebugCopy
{
public:
    /** The most debug samples a block hands over, as many as the debug state carries; a longer
        count is cut to it. */
    static constexpr int audioCapacity = Debug::State::maxFrames;

    DebugCopy();

    /** With the mini plugin held loaded: copies `count` samples of `audio` (none when null), the
        graph when it holds something for the plot (its points only when its updated flag is set,
        which is then cleared), and takes the console's text under `consoleLock`, emptying it.
        Forgets whatever an earlier take left. */
    void take (const float* audio, int count, vorla::Graph*, vorla::Console*, vorla::Lock& consoleLock) noexcept;

    /** The copied debug audio, null when there is none. */
    const float* getAudio() const noexcept { return audioCount > 0 ? audio.get() : nullptr; }
    int getAudioCount() const noexcept { return audioCount; }

    /** Hands the copied graph and text to the watcher, each once. */
    void tell (ProcessorWatcher&);

private:
    std::unique_ptr<float[]> audio;
    int audioCount = 0;
    std::unique_ptr<vorla::Graph> graph;
    bool hasGraph = false;
    std::unique_ptr<char[]> text;
    int textLength = 0;
};
