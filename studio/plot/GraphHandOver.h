#pragma once

#include "vorla/Graph.h"

#include <atomic>
#include <memory>

namespace Code
{
/** Hands the newest state of a mini plugin's graph from the render thread to the message thread
    through three copies, so that neither side ever waits for the other and the newest state is
    never lost: the writer fills its own copy and swaps it into the middle; the reader swaps the
    middle out when something new is there. */
class GraphHandOver
{
public:
    GraphHandOver();

    /** Render thread. Copies the source's axes, series, dirty value and updated flag into the
        writer's copy and makes it the newest. A point count beyond the series' capacity (a
        corrupted record) is cut to the capacity. */
    void publish (const vorla::Graph& source) noexcept;

    /** Message thread. Makes the newest published state the reader's copy; false when nothing
        was published since the last call. */
    bool fetch() noexcept;

    /** Message thread: the reader's copy, which only the message thread touches. */
    vorla::Graph& current() noexcept { return *slots[front]; }
    const vorla::Graph& current() const noexcept { return *slots[front]; }

private:
    static constexpr int fresh = 4, indexMask = 3;

    std::unique_ptr<vorla::Graph> slots[3];
    int front = 0, back = 2;
    std::atomic<int> middle{ 1 };
};
} // namespace Code
