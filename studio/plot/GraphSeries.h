#pragma once

#include "studio/plot/Graph.h"

namespace Code
{
/** A full copy of one series of the graph and three statistics of its y values, which tame an
    automatic y range that a few wild values would otherwise stretch. */
class Graph::Series : public Source::Series
{
public:
    /** Copies the series and computes the statistics over the points whose x is finite and whose y
        is not NaN; all three stay 0 when none of those y values is finite. */
    Series (const Source::Series& series, int index);

    double median = 0.0, percentile5 = 0.0, percentile95 = 0.0;

    /** Which of the graph's four series this is. */
    int index = 0;
};

/** The series of the graph that hold points, in series order. */
class Graph::Data : public std::vector<Series>
{
public:
    Data& operator= (const Source::Data& source);

    /** Equal when both hold as many series and each holds the same points. */
    bool sameAs (const Data& other) const noexcept;
};
} // namespace Code
