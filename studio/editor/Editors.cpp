/*
 * Links the debugger's current place to the editor that shows it. goToLocation stores the place,
 * looks for the file's editor among the tabs, and lets that editor read the place from the
 * debugger itself. Clearing walks the owned editors instead of the tabs.
 */
#include "studio/editor/Editors.h"

#include "studio/debugger/Debugger.h"

namespace Code
{
int Editors::findEditorTab (const juce::String& fileName) const
{
    // Tabs whose content isn't an Editor are skipped, and the first match wins when two files
    // share a name.
    for (int t = 0; t < tabs->getNumTabs(); ++t)
        if (auto* editor = dynamic_cast<Editor*> (tabs->getTabContentComponent (t)))
            if (editor->getSource().file.getFileName() == fileName)
                return t;
    return -1;
}

Editor* Editors::findEditor (const juce::String& fileName) const
{
    const int tab = findEditorTab (fileName);
    return tab < 0 ? nullptr : dynamic_cast<Editor*> (tabs->getTabContentComponent (tab));
}

void Editors::goToLocation (Debugger& debugger)
{
    debugger.getLocation (location);
    if (auto* editor = location.file.isNotEmpty() ? findEditor (location.file) : nullptr)
    {
        editor->setDebugger (&debugger);
        const int tab = findEditorTab (location.file);
        if (tab != -1)
            tabs->setCurrentTabIndex (tab, true);
        return;
    }
    resetLocation();
}

void Editors::resetLocation()
{
    if (location.file.isEmpty())
        return;
    location.clear();
    for (auto* editor : editors)
        editor->resetLocation();
}
} // namespace Code
