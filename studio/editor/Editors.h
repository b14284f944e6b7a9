#pragma once

#include "studio/debugger/Breakpoint.h"
#include "studio/editor/Editor.h"
#include "studio/look/TabbedComponent_.h"

namespace Code
{
class Debugger;

/** The studio's editors, in the order it made them, with the place where the debugger was last
    shown paused and the tabs that hold them. It finds an editor by its file's name and brings the
    paused file to the front. Message thread only. */
class Editors
{
public:
    explicit Editors (TabbedComponent_& holder)
        : tabs (&holder)
    {
    }

    /** The first editor on a tab whose source file is named so (with extension, without folder),
        or null; and that tab's index, or -1. */
    Editor* findEditor (const juce::String& fileName) const;
    int findEditorTab (const juce::String& fileName) const;

    /** Shows the debugger's current place: its file's editor follows the debugger and its tab
        comes to the front. A place in no editor's file clears the shown place everywhere. */
    void goToLocation (Debugger&);

    /** Forgets the shown place, in every editor too. */
    void resetLocation();

    juce::OwnedArray<Editor> editors;
    Location location;
    TabbedComponent_* tabs;
};
} // namespace Code
