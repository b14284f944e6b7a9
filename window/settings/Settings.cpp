/*
 * Builds the settings page and carries out what its boxes and buttons ask for. The page does not
 * listen to its own widgets: the listeners given to the constructor hear them, and the events come
 * back through comboBoxChanged() and buttonClicked(). Choosing a project loads its source into the
 * studio and then its mini plugin through the host, which in turn refills the presets here. Item
 * ids carry the meaning: 0 is no selection, projects and optimisation levels are stored as index +
 * 1, and presets start at 2 after "Default".
 */
#include "window/settings/Settings.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "studio/Optimisation.h"
#include "studio/look/StudioColours.h"
#include "vorla/MiniPluginLayout.h"
#include "window/studio/StudioHost.h"

namespace
{
// The label is never added to the page by hand: attaching it makes it join its owner's parent and
// follow the owner, sitting above it. Each owner therefore needs free room over its top edge.
void setUpLabel (juce::Label& label, const juce::String& text, juce::Component& owner)
{
    label.setText (text, juce::dontSendNotification);
    label.attachToComponent (&owner, false);
    label.setFont (juce::Font (14.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
}
} // namespace

Settings::Settings (StudioHost& h, juce::ComboBox::Listener* boxes, juce::Button::Listener* buttons,
                    juce::Slider::Listener* loadListener)
    : host (h)
{
    const juce::Colour boxColour (192, 192, 192);
    // The cast gives the list one element type; without it the TreeComboBox pointer and the
    // ComboBox pointers would not deduce to a common one.
    for (auto* b : { static_cast<juce::ComboBox*> (&projectBox), &presetsBox, &languageBox, &optimisationBox })
    {
        b->setColour (juce::ComboBox::buttonColourId, boxColour);
        addAndMakeVisible (b);
        if (boxes != nullptr)
            b->addListener (boxes);
    }
    for (auto* b : { &plus, &more, &copy })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::black);
        addAndMakeVisible (b);
        if (buttons != nullptr)
            b->addListener (buttons);
    }
    projectBox.setBounds (15, 30, 130, 20);
    setUpLabel (projectLabel, "Project", projectBox);
    plus.setBounds (150, 30, 30, 20);
    plus.setConnectedEdges (juce::Button::ConnectedOnRight);
    // Starts one pixel inside the plus button, which ends at 180, so the two connected edges are
    // drawn as one.
    more.setBounds (179, 30, 30, 20);
    more.setConnectedEdges (juce::Button::ConnectedOnLeft);

    presetsBox.setBounds (15, 110, 177, 20);
    presetsBox.setTextWhenNothingSelected ("Default");
    presetsBox.setTextWhenNoChoicesAvailable ("(no presets)");
    setUpLabel (presetsLabel, "Presets", presetsBox);
    copy.setBounds (15, 140, 182, 20);

    languageBox.addItem ("C++", 1);
    languageBox.addItem ("Vorla / C++", 2);
    languageBox.setBounds (15, 60, 130, 20);

    addAndMakeVisible (cpu);
    // Display only: the user cannot drag it, while showLoad() can still set its value.
    cpu.setEnabled (false);
    cpu.setBounds (15, 190, 126, 20);
    cpu.setRange (0.0, 100.0, 0.001);
    cpu.setSliderStyle (juce::Slider::LinearBar);
    cpu.setColour (juce::Slider::thumbColourId, StudioColours::vorlablue);
    cpu.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (64, 64, 64));
    cpu.setTextBoxStyle (juce::Slider::TextBoxLeft, true, 0, 0);
    if (loadListener != nullptr)
        cpu.addListener (loadListener);
    setUpLabel (performanceLabel, "Performance", cpu);
    performanceLabel.setColour (juce::Label::textColourId, juce::Colour (128, 128, 128));

    optimisationBox.setBounds (140, 190, 70, 20);
    optimisationBox.addSectionHeading ("Optimisation");
    // Level i gets id i + 1 because a combo box reserves 0 for no selection; comboBoxChanged()
    // takes the 1 off again.
    for (int i = 0; i < Code::Optimisation::count; ++i)
    {
        if (i == 4)
            optimisationBox.addSeparator();
        optimisationBox.addItem (Code::Optimisation::Caption[i], Code::Optimisation::Annotation[i], i + 1);
    }
    // Silent, since a notification would reach comboBoxChanged(), overwrite the project's level
    // and show the rebuild message before the user has chosen anything.
    optimisationBox.setSelectedId (1, juce::dontSendNotification);

    // Indices count from 0, so the mode bit serves directly: mode 1 selects the second item, whose
    // id is 2. The asynchronous callback arrives after the constructor has returned.
    if (auto* studio = host.getStudio())
        languageBox.setSelectedItemIndex (studio->mode & 1, juce::sendNotificationAsync);
    setSize (230, 230);
}

Settings::~Settings() = default;

void Settings::showLoad (double percent) { cpu.setValue (percent, juce::sendNotificationAsync); }

juce::PopupMenu Settings::moreMenu()
{
    juce::PopupMenu menu;
    const auto add = [&menu] (int id, const char* text, bool enabled)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = enabled;
        item.topInset = 2;
        menu.addItem (std::move (item));
    };
    add (1, "Open Plugin Folder", true);
    add (2, "Export to WebAssembly", false);
    return menu;
}

// Refills the project box and selects the entry of the plugin the processor names. That selection
// is notified, so comboBoxChanged() then loads the project; if nothing matches, the id stays 0 and
// the callback does nothing.
void Settings::updatePluginList (const juce::StringArray& names)
{
    projectBox.clear (juce::sendNotificationAsync);
    const auto current = host.getProcessor()->getPluginName();
    for (int i = 0; i < names.size(); ++i)
    {
        projectBox.addItem (names[i], i + 1);
        // Only the part after the last slash counts, so "Effects/Echo" matches "Echo"; a name
        // without a slash is compared whole. The loop does not stop at a match, so the last of
        // several wins.
        if (names[i].fromLastOccurrenceOf ("/", false, false) == current)
            projectBox.setSelectedId (i + 1, juce::sendNotificationAsync);
    }
}

void Settings::updatePresetList (const juce::StringArray& presets)
{
    // Read before clear(), which empties the text.
    auto remembered = presetsBox.getText();
    if (remembered.isEmpty())
        remembered = "Default";
    presetsBox.clear (juce::sendNotificationAsync);
    presetsBox.addItem ("Default", 1);
    // The list ends at the first empty name. Preset 0 gets id 2, which comboBoxChanged() turns
    // back into program 0.
    for (int j = 0; j < presets.size() && presets[j].isNotEmpty(); ++j)
        presetsBox.addItem (presets[j], j + 2);
    // Nothing stays selected, so picking the entry whose name is still displayed counts as a
    // change and applies it again.
    presetsBox.setSelectedId (0, juce::sendNotificationAsync);
    presetsBox.setTextWhenNothingSelected (remembered);
}

// Once the box is recognised the answer is true, even when an id of 0 or an absent studio leaves
// nothing to do.
bool Settings::comboBoxChanged (juce::ComboBox* box)
{
    auto* studio = host.getStudio();
    auto* project = host.getProject();
    auto& processor = *host.getProcessor();
    if (box == &projectBox)
    {
        const int id = projectBox.getSelectedId();
        if (id == 0 || studio == nullptr)
            return true;
        const auto path = projectBox.getItemPath (id);
        // A failed load only disables the studio: the mini plugin is still loaded below, so a
        // plugin without source can run.
        if (studio->load (path.toRawUTF8()))
        {
            studio->setEnabled (true);
            languageBox.setSelectedId ((studio->mode & 1) + 1, juce::sendNotification);
        }
        else
        {
            studio->showStatus ("NB: No source available.", 5000);
            studio->setEnabled (false);
        }
        // Also when a mini plugin is loaded already: after a restored state the name is the
        // restored one while the library is still the one loaded at construction. The processor
        // puts the values that the opening window took over back into what it loads.
        const auto name = projectBox.getItemText (id - 1);
        if (!host.loadMiniPlugin (name, true))
            studio->showStatus ("NB: No plugin loaded.", 5000);
        return true;
    }
    if (box == &languageBox)
    {
        // The order of the condition matters: the null checks guard the calls after them, and
        // setMode() comes last because it acts. Only when it returns false does the question below
        // appear.
        const int id = languageBox.getSelectedId();
        // The box showing the language the studio is in already changes nothing: the window's
        // first showing of it must not ask the user anything.
        if (id == 0 || studio == nullptr || project == nullptr || (id - 1) == (studio->mode & 1)
            || studio->setMode (id - 1))
            return true;
        // Describes the language in use now, so the version to create is the other one: from mode
        // 1 the text says "C++" and create() receives 0.
        const bool vorlaNow = (studio->mode & 1) != 0;
        const auto message = juce::String ("Do you wish to create a ") + (vorlaNow ? "C++" : "Vorla") + " version of "
                             + project->name + "?";
        // Without a callback the box runs modally and returns true for OK. On cancel the language
        // box silently returns to the studio's mode, so the question is not asked twice.
        if (juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Create alternate version",
                                                message, {}, {}, nullptr, nullptr))
        {
            // The new version has to exist and the project has to be read again before setMode(),
            // which has just refused this mode, is tried a second time.
            project->create (projectBox.getItemPath (projectBox.getSelectedId()).toRawUTF8(), vorlaNow ? 0 : 1);
            project->reload();
            studio->setMode (id - 1);
        }
        else
            languageBox.setSelectedId ((studio->mode & 1) + 1, juce::dontSendNotification);
        return true;
    }
    if (box == &optimisationBox)
    {
        if (project != nullptr && optimisationBox.getSelectedId() > 0)
            project->optimisation = optimisationBox.getSelectedId() - 1;
        if (studio != nullptr)
            studio->showStatus ("NB: Plugin must be rebuilt to apply optimisation change.", 5000);
        return true;
    }
    if (box == &presetsBox)
    {
        const int id = presetsBox.getSelectedId();
        if (id == 1)
        {
            // "Default" is no program of the processor: it writes each control's initial value,
            // and does nothing while there is no table.
            if (const auto* table = host.getParameters())
                for (int j = 0; j < processor.getNumParameters(); ++j)
                    processor.setParameter (j, table->controls[j].initial);
        }
        else if (id >= 2)
            processor.setCurrentProgram (id - 2);
        return true;
    }
    return false;
}

juce::String Settings::presetText (const MiniPlugin::Parameters* table)
{
    juce::String text ("{ \"Copied Preset\", { ");
    // A null table or a negative count gives an entry without values, and a count above
    // maxControls is cut to it.
    const int count = table != nullptr ? juce::jlimit (0, MiniPlugin::maxControls, table->count) : 0;
    for (int j = 0; j < count; ++j)
    {
        const auto& c = table->controls[j];
        if (j > 0)
            text << ", ";
        // A dial at 0.5, a toggle that is on and a menu at 2 give "0.500, 1, 2" between the
        // braces.
        switch (c.type)
        {
            case MiniPlugin::Dial:
            case MiniPlugin::Slider:
            case MiniPlugin::Wheel: text << juce::String (c.value, 3); break;
            case MiniPlugin::Button:
            // The current value is not copied, but the 0 keeps the place, so the values after it
            // still line up with their controls.
            case MiniPlugin::Meter: text << "0"; break;
            case MiniPlugin::Toggle: text << (c.value != 0.0f ? "1" : "0"); break;
            // The cast cuts the fraction off, so the small addition rescues values just under a
            // whole number: 1.9999 becomes 2, not 1.
            case MiniPlugin::Menu: text << (int) (c.value + 0.01f); break;
            default: break;
        }
    }
    return text << " } },";
}

bool Settings::buttonClicked (juce::Button* button)
{
    if (button == &copy)
    {
        juce::SystemClipboard::copyTextToClipboard (presetText (host.getParameters()));
        return true;
    }
    if (button == &plus)
    {
        auto* studio = host.getStudio();
        if (studio != nullptr && studio->create())
        {
            // Refills projectBox through updatePluginList(), so the new project has an entry
            // before the loop looks for it.
            host.updatePluginList();
            if (auto* project = host.getProject())
                for (int i = 0; i < projectBox.getNumItems(); ++i)
                    if (projectBox.getItemText (i) == project->name)
                    {
                        // Notifies on purpose: comboBoxChanged() then loads the new project as if
                        // the user had picked it.
                        projectBox.setSelectedId (projectBox.getItemId (i), juce::sendNotification);
                        break;
                    }
        }
        return true;
    }
    if (button == &more)
    {
        moreMenu().showMenuAsync ({});
        return true;
    }
    return false;
}
