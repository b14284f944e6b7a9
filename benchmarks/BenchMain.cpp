/*
 * Runs the registered benchmarks and prints their figures as one table, with an exit status that a
 * script can test. Static entries put a name and a function into a shared list before main starts;
 * main sorts a copy of it, keeps the names that contain the first argument, calls their functions
 * and then prints.
 */
#include "benchmarks/Figure.h"

#include <algorithm>
#include <cstdio>
#include <juce_events/juce_events.h>

namespace Figures
{
std::vector<std::pair<std::string, Measure>>& all()
{
    // A local static is built on first use, so entries in other source files can register whatever
    // order their statics are initialised in.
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

    // Everything is measured first, so that the one table comes out whole and aligned.
    std::vector<Figure> figures;
    for (auto& [name, measure] : entries)
    {
        if (!only.empty() && name.find (only) == std::string::npos)
            continue;
        std::fprintf (stderr, "measuring %s ...\n", name.c_str());
        for (auto& f : measure())
            figures.push_back (f);
    }

    int width = 6;
    for (auto& f : figures)
        width = std::max (width, (int) f.name.size());

    std::printf ("%-*s %14s %14s %8s %8s\n", width, "figure", "measured", "floor", "ratio", "target");
    int missed = 0;
    for (auto& f : figures)
    {
        const bool hasTarget = f.targetRatio > 0.0;
        const bool ok = f.meetsTarget();
        missed += ok ? 0 : 1;
        char target[16] = "-";
        if (hasTarget)
            std::snprintf (target, sizeof (target), "%.2f", f.targetRatio);
        // The floor is tested first: a floor of 0 reads NOT MEASURED even with a target, while an
        // infinite or NaN measurement over a real floor reads MISSED.
        std::printf ("%-*s %11.3f %-2s %11.3f %-2s %8.3f %8s  %s\n", width, f.name.c_str(), f.measured, f.unit.c_str(),
                     f.floor, f.unit.c_str(), f.ratio(), target,
                     f.floor <= 0.0 ? "NOT MEASURED"
                     : hasTarget    ? (ok ? "ok" : "MISSED")
                                    : "");
    }
    return missed == 0 ? 0 : 1;
}
