#pragma once

#include "framework-extensions/ButtonPress.h"
#include "studio/Host.h"
#include "studio/build/Builder.h"
#include "studio/debugger/Debugger.h"
#include "studio/editor/Editor.h"
#include "studio/editor/Editors.h"
#include "studio/editor/VorlaCodeTokeniser.h"
#include "studio/help/Help.h"
#include "studio/impulse/ImpulsePlot.h"
#include "studio/look/LookAndFeel_TB.h"
#include "studio/look/TabbedComponent_.h"
#include "studio/pane/Console.h"
#include "studio/pane/StatusBar.h"
#include "studio/plot/Graph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace Code
{
/** The studio pane: the open project's editor tabs, the console tab, the help browser beside
    them, a row of buttons and the status bar. The window's 50 ms timer calls update(), which
    advances a running build by one step, keeps buttons and status current and reports the mini
    plugin's crashes. The studio reaches the window only through Host. Message thread. */
class Component : public juce::Component, public juce::Button::Listener
{
public:
    Component (IPlugin::Type, Template<5>& project, Host* host);
    ~Component() override;

    /** Once per timer tick. */
    void update();

    /** Shows a message in the status bar for about that many milliseconds. */
    void showStatus (const juce::String& message, int milliseconds);

    void setError (Library::Error);
    /** Saves every file of the project; false, with a message, when one could not be written. */
    bool save();
    /** A release build. */
    void rebuild();
    /** A debug build, then the debugger once that build is loaded. */
    void debug();

    void setConsole (Console::Mode, bool keepText);
    void showErrors (Builder*);
    /** Shows a debugging run: its output on the "Debug" tab, the editors at its paused place. */
    void showDebug (Debugger*);
    /** Hands the debugger (or null) to every editor and to the console. */
    void setDebugger (Debugger*);
    Debugger* getDebugger() noexcept { return debugger.get(); }
    bool errors() const;
    bool hasConsole() const;

    // The project operations the window's pages call.
    void getPluginList (juce::StringArray&);
    bool load (const char* relativeName);
    bool setMode (int mode);
    bool reinit (int mode);
    /** The New Project dialog; true when a project was written. */
    bool create();
    void background (const juce::String& imagePath);
    Editor* getBackgroundEditor();

    static bool isVSynth (const std::string&);
    static bool isVEffect (const std::string&);
    static bool isCSynth (const std::string&);
    static bool isCEffect (const std::string&);

    /** Render thread: the mini plugin's graph. A plot that a build or its close cross turned off
        turns on again when it next draws: new data, a new size or a zoom. */
    void showGraph (const vorla::Graph&) noexcept;
    Graph& getPlot() noexcept { return plot; }

    /** Shows a recorded impulse response on the "Impulse" tab, adding the tab the first time. A
        file that is missing or no readable WAV file changes nothing. */
    void plotImpulseResponse (const juce::File& recording);
    ImpulsePlot& getImpulsePlot() noexcept { return impulsePlot; }

    /** The help browser beside the editor tabs. */
    Help& getHelp() noexcept { return helpBrowser; }

    /** Shows or hides the help browser, with the "Help" button showing which, and lays the pane out
        again when that changes anything. */
    void showHelp (bool show);

    bool keyPressed (const juce::KeyPress&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

    /** The New Project dialog's answer: the typed text and the button (0 Cancel, 1 Vorla, 2 C++).
        Replaced by tests that drive the studio without a person at the keyboard. */
    std::function<std::pair<juce::String, int>()> askForNewProject;

    Code::Mode mode = ModeBit::vorla;
    double progress = 0.0;

    TabbedComponent_& getTabs() noexcept { return tabs; }
    Console& getConsole() noexcept { return console; }
    StatusBar& getStatusBar() noexcept { return status; }
    Builder* getBuilder() noexcept { return builder.get(); }
    juce::TextButton& getButton (const juce::String& name);
    const juce::OwnedArray<Editor>& getEditors() const noexcept { return editors.editors; }

private:
    void setUpButton (juce::TextButton&, const juce::String& caption, juce::Colour, juce::Colour on, bool toggles,
                      int edges);
    void finishBuild();
    void addEditorTab (Source&, const juce::String& caption);
    void setFontHeight (float);
    std::pair<juce::String, int> runNewProjectDialog();
    int findTab (const juce::String& name) const;
    /** The tab that shows the console, or -1. It is always the last tab. */
    int consoleTab() const;
    /** A tab position no further than the console's tab, which stays the last. */
    int beforeConsole (int position) const;
    void finishDebugging();
    /** The debugger's session has stopped at an exception. */
    bool stoppedAtException() const;
    void goToLocation (Debugger&);
    void resetLocation();

    const IPlugin::Type type;
    Template<5>& project;
    Host* host;

    VorlaCodeTokeniser tokeniser;
    LookAndFeel_TB tabLook;
    TabbedComponent_ tabs;
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar resizer{ &layout, 1, true };
    Editors editors{ tabs };
    Console console;
    juce::TextButton resume, debugButton, help, saveButton, loadButton, buildButton;
    StatusBar status{ progress };
    Help helpBrowser;
    Graph plot;
    ImpulsePlot impulsePlot;
    std::unique_ptr<Builder> builder;
    std::unique_ptr<Debugger> debugger;
    Framework::ButtonPress press;
    bool debugging = false;
    float fontHeight = 10.0f;

    JUCE_DECLARE_NON_COPYABLE (Component)
};
} // namespace Code
