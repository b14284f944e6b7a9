#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box whose items are "/"-separated paths, shown as nested sub-menus.

    The tree lives only in the box's own popup menu: folders are sub-menu items with id 0, so the
    framework's lookups by id and index, which walk every sub-menu depth-first, see only the leaves.
    Message thread only. */
class TreeComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;
    ~TreeComboBox() override;

    /** Adds a leaf for the path, creating the folders it needs. A path without "/" is a top-level item. */
    void addItem (const juce::String& path, int id);

    /** The folder item under which the path's last part belongs, created when missing; null for a
        path without "/". */
    static juce::PopupMenu::Item* getSubMenu (juce::PopupMenu* menu, juce::String path);

    /** The first item, depth-first, whose text equals the text; null when there is none. */
    static juce::PopupMenu::Item* findMenuItem (juce::PopupMenu* menu, const juce::String& text);

    /** The full path of the item with that id, folders and text joined by "/", or an empty string. */
    juce::String getItemPath (int id, juce::PopupMenu* menu = nullptr);
};
