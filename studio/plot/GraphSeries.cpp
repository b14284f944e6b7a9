/*
 * Copies the non-empty series out of a graph and sorts each one's y values to read off its
 * statistics, which Graph::Chart::update uses from the first entry.
 */
#include "studio/plot/GraphSeries.h"

#include <algorithm>
#include <cmath>

namespace Code
{
Graph::Series::Series (const Source::Series& series, int seriesIndex)
    : Source::Series (series)
    , index (seriesIndex)
{
    std::vector<double> values;
    values.reserve (count);
    bool anyFinite = false;
    for (unsigned i = 0; i < count; ++i)
    {
        const auto& p = items[i];
        // NaN has to stay out because it breaks the ordering std::sort relies on; infinite y
        // values sort properly and are kept.
        if (std::isfinite (p.x) && !std::isnan (p.y))
        {
            values.push_back (p.y);
            anyFinite = anyFinite || std::isfinite (p.y);
        }
    }
    if (!anyFinite)
        return;

    std::sort (values.begin(), values.end());
    const size_t n = values.size();
    median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
    // Takes the nearest rank without interpolating: of 21 values, 0.05 picks index 1 and 0.95
    // picks index 19.
    const auto at = [&] (double fraction) { return values[(size_t) std::floor (fraction * (double) (n - 1) + 0.5)]; };
    percentile5 = at (0.05);
    percentile95 = at (0.95);
}

Graph::Data& Graph::Data::operator= (const Source::Data& source)
{
    clear();
    reserve (Source::numSeries);
    // Empty series are skipped, so the position in this list can differ from the index handed on.
    for (int i = 0; i < Source::numSeries; ++i)
        if (source[i].count != 0)
            emplace_back (source[i], i);
    return *this;
}

bool Graph::Data::sameAs (const Data& other) const noexcept
{
    if (size() != other.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if (!((*this)[i] == other[i]))
            return false;
    return true;
}
} // namespace Code
