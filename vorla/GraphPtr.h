#pragma once

#include "Graph.h"

namespace vorla
{
/** Owns the mini plugin's plot. The graph is large (about 2.8 MB), so it is made on first use:
    touch it once in the constructor to keep that allocation off the render thread.

        graph->data[0] << y;           // appends the point (count, y) to the first line
        graph->setAxes (Automatic, { -1, 1 });
*/
class GraphPtr
{
public:
    GraphPtr() = default;
    ~GraphPtr() { delete graph; }
    GraphPtr (const GraphPtr&) = delete;
    GraphPtr& operator= (const GraphPtr&) = delete;

    Graph* operator->() { return &get(); }
    Graph& operator*() { return get(); }

    /** The graph, or null when nothing has been plotted. */
    Graph* address() const noexcept { return graph; }

    Graph& get()
    {
        if (graph == nullptr)
            graph = new Graph;
        return *graph;
    }

private:
    Graph* graph = nullptr;
};

/** The mini plugin's plot: one per program. */
extern GraphPtr graph;
} // namespace vorla
