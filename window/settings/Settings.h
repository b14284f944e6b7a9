#pragma once

#include "window/widgets/CPUMeter.h"
#include "window/widgets/TreeComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

class StudioHost;

namespace MiniPlugin
{
struct Parameters;
}

/** The window's "Settings" page: the project and mini plugin to work on, a new project, the
    studio's language view, presets, copying the controls as a preset entry, the processing load
    and the optimisation level of release builds.

    The window listens to every widget and passes its callbacks to comboBoxChanged and
    buttonClicked here, which say whether the widget was the page's. Message thread. */
class Settings : public juce::Component
{
public:
    /** The window passes itself as the listener of every box and button, and of the load meter. */
    Settings (StudioHost&, juce::ComboBox::Listener*, juce::Button::Listener*,
              juce::Slider::Listener* loadListener = nullptr);
    ~Settings() override;

    void updatePluginList (const juce::StringArray& names);
    void updatePresetList (const juce::StringArray& presets);

    bool comboBoxChanged (juce::ComboBox*);
    bool buttonClicked (juce::Button*);

    /** The preset entry for the controls that the window shows, as the copy button puts it on
        the clipboard. Grows to hold every control. */
    static juce::String presetText (const MiniPlugin::Parameters*);

    /** The window's timer: the processor's load in percent, 0 to 100. The meter's listener hears
        of a change asynchronously. */
    void showLoad (double percent);

    /** What "..." offers; neither item leads anywhere yet, and each is drawn 2 pixels lower. */
    static juce::PopupMenu moreMenu();

    TreeComboBox projectBox;
    juce::Label projectLabel;
    juce::TextButton plus{ "+" }, more{ "..." };
    juce::ComboBox presetsBox;
    juce::Label presetsLabel;
    juce::TextButton copy{ "Copy Settings to Clipboard" };
    juce::ComboBox languageBox;
    juce::Label performanceLabel;
    CPUMeter cpu;
    juce::ComboBox optimisationBox;

private:
    StudioHost& host;
    JUCE_DECLARE_NON_COPYABLE (Settings)
};
