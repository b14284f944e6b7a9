#include "benchmarks/Figure.h"

#include <algorithm>
#include <cstdio>
#include <juce_events/juce_events.h>

namespace Figures
{
std::vector<std::pair<std::string, Measure>>& all()
{
    static std::vector<std::pair<std::string, Measure>> entries;
    return entries;
}

Entry::Entry (const std::string& name, Measure measure) { all().emplace_back (name, std::move (measure)); }
} // namespace Figures

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::string only = argc > 1 ? argv[1] : "";

    auto entries = Figures::all();
    std::sort (entries.begin(), entries.end(), [] (auto& a, auto& b) { return a.first < b.first; });

    std::printf ("%-58s %12s %12s %8s %8s  %s\n", "figure", "measured", "floor", "ratio", "target", "");
    int missed = 0;
    for (auto& [name, measure] : entries)
    {
        if (!only.empty() && name.find (only) == std::string::npos)
            continue;
        for (auto& f : measure())
        {
            const bool ok = f.meetsTarget();
            missed += ok ? 0 : 1;
            std::printf ("%-58s %10.3f %s %10.3f %s %8.3f %8.2f  %s\n", f.name.c_str(), f.measured, f.unit.c_str(),
                         f.floor, f.unit.c_str(), f.ratio(), f.targetRatio, ok ? "ok" : "MISSED");
        }
    }
    return missed == 0 ? 0 : 1;
}
