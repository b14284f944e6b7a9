#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** A line of a source file where the debugger is to stop; lines count from 1. */
struct Breakpoint
{
    juce::File file;
    int line = 0;

    bool operator== (const Breakpoint& other) const { return file == other.file && line == other.line; }
    bool operator!= (const Breakpoint& other) const { return !operator== (other); }
};

using Breakpoints = juce::Array<Breakpoint>;

/** Where the debugged program last stopped, as the debugger printed it. An empty file is no
    location. */
struct Location
{
    juce::String file;
    int line = 0;
    int column = 0;

    void clear() { *this = {}; }
    bool operator== (const Location& other) const
    {
        return file == other.file && line == other.line && column == other.column;
    }
    bool operator!= (const Location& other) const { return !operator== (other); }
};
} // namespace Code
