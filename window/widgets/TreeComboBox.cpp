/*
 * Stores paths as nested popup menus and turns ids back into paths. Adding splits a path at its
 * slashes, gets the folder from getSubMenu and puts the last part in it, while a path without a
 * slash goes to the base class. getItemPath works the other way, joining the names as its
 * recursion returns.
 */
#include "window/widgets/TreeComboBox.h"

TreeComboBox::~TreeComboBox() = default;

void TreeComboBox::addItem (const juce::String& path, int id)
{
    if (auto* folder = getSubMenu (getRootMenu(), path))
    {
        folder->subMenu->addItem (id, path.fromLastOccurrenceOf ("/", false, false), true, false);
        return;
    }

    juce::ComboBox::addItem (path, id);
}

static juce::PopupMenu::Item* findFolder (juce::PopupMenu* menu, const juce::String& name)
{
    for (juce::PopupMenu::MenuItemIterator it (*menu, true); it.next();)
        if (auto& item = it.getItem(); item.subMenu != nullptr && item.text == name)
            return &item;

    return nullptr;
}

// The returned pointer refers into the menu's own item storage, so use it before adding more items
// to that menu.
juce::PopupMenu::Item* TreeComboBox::getSubMenu (juce::PopupMenu* menu, juce::String path)
{
    if (menu == nullptr || !path.containsChar ('/'))
        return nullptr;

    const auto head = path.upToFirstOccurrenceOf ("/", false, false);
    auto* folder = findFolder (menu, head);

    if (folder == nullptr)
    {
        // Built by hand: the framework's addSubMenu disables a folder that is still empty.
        juce::PopupMenu::Item item (head);
        item.subMenu = std::make_unique<juce::PopupMenu>();
        item.itemID = 0;
        item.isEnabled = true;
        menu->addItem (std::move (item));

        // The folder just added is the menu's last top-level item.
        juce::PopupMenu::Item* last = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
            last = &it.getItem();
        folder = last;
    }

    // For "Synths/Bass/Deep" the rest is "Bass/Deep", so the search goes on inside Synths; there
    // the rest is "Deep", and the Bass folder is returned.
    const auto rest = path.fromFirstOccurrenceOf ("/", false, false);
    return rest.containsChar ('/') ? getSubMenu (folder->subMenu.get(), rest) : folder;
}

juce::PopupMenu::Item* TreeComboBox::findMenuItem (juce::PopupMenu* menu, const juce::String& text)
{
    if (menu == nullptr)
        return nullptr;

    for (juce::PopupMenu::MenuItemIterator it (*menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();

    return nullptr;
}

juce::String TreeComboBox::getItemPath (int id, juce::PopupMenu* menu)
{
    if (menu == nullptr)
        menu = getRootMenu();

    // Iterates one level only, since a recursive iterator would not tell which folders lead to the
    // item.
    for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
    {
        auto& item = it.getItem();

        if (item.itemID == id)
            return item.text;

        // An empty result means this folder lacks the id, so the loop tries the next item.
        if (item.subMenu != nullptr)
            if (auto inner = getItemPath (id, item.subMenu.get()); inner.isNotEmpty())
                return item.text + "/" + inner;
    }

    return {};
}
