#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

/** One line of ./bench: a measured cost beside the floor measured in the same run, and the
    largest ratio of the two that we accept. */
struct Figure
{
    std::string name;
    std::string unit;
    double measured = 0.0;
    double floor = 0.0;
    /** 0 for a figure shown only beside the others, with no target of its own. */
    double targetRatio = 0.0;

    double ratio() const { return floor > 0.0 ? measured / floor : 0.0; }
    /** A figure whose floor could not be measured meets no target: it was not measured at all. */
    bool meetsTarget() const { return targetRatio <= 0.0 || (floor > 0.0 && ratio() <= targetRatio); }
};

/** A benchmark adds itself with a static Figures::Entry; main runs them in order of name. */
namespace Figures
{
using Measure = std::function<std::vector<Figure>()>;

struct Entry
{
    Entry (const std::string& name, Measure);
};

std::vector<std::pair<std::string, Measure>>& all();

/** The shortest time the work took in that many passes, in microseconds. */
template <typename Work>
double bestMicroseconds (int passes, Work&& work)
{
    double best = 1.0e30;
    for (int pass = 0; pass < passes; ++pass)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min (best,
                         std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace Figures
