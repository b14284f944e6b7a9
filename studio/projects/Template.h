#pragma once

#include "studio/Mode.h"
#include "studio/debugger/Breakpoint.h"
#include "studio/projects/Source.h"

namespace Code
{
/** The project model: one mini plugin's sources in the project folder. The window owns the one
    model; the studio, its editors and builders refer to it. Message thread only.

    N is the number of source slots, the synth's file count; an effect uses the first three. */
template <int N>
class Template
{
public:
    /** A null name loads the default project of the type. */
    Template (IPlugin::Type, const char* name);

    /** Loads a project by its relative name under "src", e.g. "Fuzz" or "examples/Fuzz". */
    void load (const char* relativeName);
    void init (const juce::File& folder);
    void initFilenames (const juce::String& shortName);

    /** Saves every used source, and the background while it holds text. False when a file could
        not be written; the others are still saved. */
    bool save();
    void reload();

    /** Writes the new project's files from the bundle's templates: the Vorla source in mode 1,
        the C++ files otherwise. Never overwrites a file. Changes only `name`. */
    bool create (const char* relativeName, Mode);
    bool loadTemplate (const juce::File& folder, const juce::String& relativeName, const juce::String& suffix);
    bool loadResource (const juce::String& fileName, juce::MemoryBlock& data, const char* kind);

    /** The number of slots in use: three for an effect, five for a synth. */
    int fileCount() const { return filenames.size(); }

    /** Whether any used source (not the background) differs from its file. */
    bool hasUnsavedSources() const;

    /** Fills `breakpoints` afresh with the flagged lines of every used source, source by source. */
    void updateBreakpoints();

    juce::String name;
    const IPlugin::Type type;
    juce::File folder;
    Source sources[N];
    Source background{ Source::History::cleared };
    juce::StringArray filenames;
    int optimisation = 0;
    /** What the debugger sets when it starts; emptied whenever a project is loaded. */
    Breakpoints breakpoints;

private:
    juce::String templateBase() const;

    JUCE_DECLARE_NON_COPYABLE (Template)
};

extern template class Template<5>;
} // namespace Code
