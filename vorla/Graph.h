#pragma once

#include "GenericGraph.h"

namespace vorla
{
/** The graph a mini plugin hands to the studio's plot: four series of up to 44101 points. */
class Graph : public Generic::Graph<44100>
{
public:
    Graph() = default;
    Graph (const Graph&) = default;
    Graph& operator= (const Graph&) = default;
    virtual ~Graph() = default;
};

// The host reads these records in the mini plugin's memory: every offset here is fixed.
// The types have virtual functions, so offsetof is only conditionally supported; both of this
// platform's compilers support it, and the check is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
using GraphSeries = Generic::Graph<44100>::Series;
static_assert (sizeof (Generic::Graph<44100>::Point) == 16, "graph point");
static_assert (sizeof (Generic::Graph<44100>::Axes) == 32, "graph axes");
static_assert (sizeof (GraphSeries) == 705656, "graph series");
static_assert (__builtin_offsetof(GraphSeries, in) == 8, "graph series");
static_assert (__builtin_offsetof(GraphSeries, items) == 16, "graph series");
static_assert (__builtin_offsetof(GraphSeries, count) == 705632, "graph series");
static_assert (sizeof (Graph) == 2822680, "graph record");
static_assert (__builtin_offsetof(Graph, axes) == 8, "graph record");
static_assert (__builtin_offsetof(Graph, data) == 40, "graph record");
static_assert (__builtin_offsetof(Graph, dirty) == 2822664, "graph record");
static_assert (__builtin_offsetof(Graph, updated) == 2822672, "graph record");
#pragma GCC diagnostic pop
} // namespace vorla
