#pragma once

#include "window/settings/Settings.h"
#include "window/studio/StudioHost.h"

/** Everything of the studio that the plug-in window owns, joined in the right order: the project
    model, the window's side of the studio, the studio pane and the "Settings" page. The window
    makes one, adds `studio` and `settings` where its layout puts them, passes its widget
    callbacks, its timer tick, the processor's graph and console text and its file drops here.
    Message thread, except the two calls that name the render thread. */
class StudioPart
{
public:
    /** `window` is repainted after each load and unload; `setControls` rebuilds the window's
        controls from a table (null: none); `shownTable` is the table the window shows now. The
        window listens to the page's widgets and load meter. */
    StudioPart (PluginAudioProcessor&, juce::Component& window,
                std::function<void (MiniPlugin::Parameters*)> setControls,
                std::function<MiniPlugin::Parameters*()> shownTable, juce::ComboBox::Listener*, juce::Button::Listener*,
                juce::Slider::Listener* loadListener = nullptr);

    /** Whether the widget was the page's; its action has then been carried out. */
    bool comboBoxChanged (juce::ComboBox* box) { return settings.comboBoxChanged (box); }
    bool buttonClicked (juce::Button* button) { return settings.buttonClicked (button); }

    /** The window's 50 ms tick. */
    void tick() { studio.update(); }

    /** Render thread. */
    void showGraph (vorla::Graph& graph) { studio.showGraph (graph); }
    void showConsoleText (const char* text) { studio.getConsole().post (text); }

    Code::Template<5> project;
    StudioHost host;
    Code::Component studio;
    Settings settings;
};
