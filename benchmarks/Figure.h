#pragma once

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
} // namespace Figures
