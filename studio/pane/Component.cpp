#include "studio/pane/Component.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "engine/debug/DebugMemory.h"

#include "studio/impulse/ImpulseEnvelope.h"
#include "studio/look/StudioColours.h"
#include "studio/projects/BackgroundSource.h"
#include "studio/projects/LanguageTests.h"
#include "studio/projects/NewProjectName.h"
#include "studio/projects/ProjectFolder.h"
#include "studio/projects/ProjectList.h"
#include "studio/projects/Suffixes.h"

namespace Code
{
using namespace StudioColours;

Component::Component (IPlugin::Type t, Template<5>& p, Host* h)
    : type (t)
    , project (p)
    , host (h)
{
    // Stays installed after the studio is gone: every editor of the plug-in shares the test.
    juce::CppTokeniserFunctions::isReservedKeyword = &VorlaCodeTokeniser::isVorlaKeyword;
    // The debug host and the variables view speak this record format; a format that no longer
    // reads back what it wrote is caught here, in a debug build, before any debugging depends on it.
    [[maybe_unused]] const bool recordsReadBack = Debug::Memory<16384>::Test();
    jassert (recordsReadBack);
    addAndMakeVisible (tabs);
    tabs.setTabBarDepth (24);
    tabs.setIndent (4);
    tabs.setLookAndFeel (&tabLook);
    reinit (mode);

    layout.setItemLayout (0, -0.1, -1.0, -0.5);
    layout.setItemLayout (1, 4, 4, 4);
    layout.setItemLayout (2, -0.1, -0.9, -0.5);
    addChildComponent (resizer);

    const int both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    const juce::Colour grey128 (128, 128, 128);
    setUpButton (resume, "Resume", vorladebug, vorladebug, false, both);
    setUpButton (debugButton, "Debug", vorlagrey, vorladebug, true, both);
    // Help acts on the press and sets its own state there; a click that flipped it again on the
    // release would undo what the press showed.
    setUpButton (help, "Help", vorlagrey, grey128, false, both);
    setUpButton (saveButton, "Save", vorlagrey, grey128, false, both);
    setUpButton (loadButton, "Unload", vorlagrey, grey128, false, both);
    setUpButton (buildButton, "Build", vorlagrey, vorlablue, true, juce::Button::ConnectedOnLeft);
    resume.setVisible (false);

    addChildComponent (plot);
    addChildComponent (helpBrowser);
    addAndMakeVisible (status);
    status.setColour (juce::ProgressBar::backgroundColourId, vorlagrey);
    status.setColour (StatusBar::fillColourId, juce::Colour (0xFFD3D3D3));
    setWantsKeyboardFocus (true);
}

Component::~Component()
{
    builder.reset();
    tabs.clearTabs();
    editors.editors.clear();
    tabs.setLookAndFeel (nullptr);
}

void Component::setUpButton (juce::TextButton& b, const juce::String& caption, juce::Colour colour, juce::Colour on,
                             bool toggles, int edges)
{
    b.setButtonText (caption);
    b.setColour (juce::TextButton::buttonColourId, colour);
    b.setColour (juce::TextButton::buttonOnColourId, on);
    b.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    b.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    b.setClickingTogglesState (toggles);
    b.setConnectedEdges (edges);
    b.setToggleState (false, juce::dontSendNotification);
    b.addListener (this);
    addAndMakeVisible (b);
}

juce::TextButton& Component::getButton (const juce::String& name)
{
    for (auto* b : { &resume, &debugButton, &help, &saveButton, &loadButton, &buildButton })
        if (b->getButtonText() == name)
            return *b;
    if (name == "Load" || name == "Unload")
        return loadButton;
    if (name == "Stop")
        return debugButton;
    jassertfalse;
    return buildButton;
}

//==================================================================================================
void Component::update()
{
    // A message box inside an update lets the timers through again, of this window and of every
    // other plug-in window in the process: none of their ticks runs until that update is over.
    static bool busy = false;
    if (busy)
        return;
    const juce::ScopedValueSetter<bool> running (busy, true);

    auto* processor = host != nullptr ? host->getProcessor() : nullptr;
    const IPlugin* plugin = nullptr;
    if (processor != nullptr)
        plugin = processor->getSynth() != nullptr ? static_cast<const IPlugin*> (processor->getSynth())
                                                  : static_cast<const IPlugin*> (processor->getEffect());
    const bool debugBuildLoaded = plugin != nullptr && plugin->isLoaded() && plugin->isDebug();
    // The debug colours say what is loaded, not what is being built.
    mode = debugBuildLoaded ? (mode | ModeBit::debug) : (mode & ~ModeBit::debug);

    loadButton.setButtonText (host != nullptr && host->isPluginLoaded() ? "Unload" : "Load");
    debugButton.setButtonText (debugger != nullptr ? "Stop" : "Debug");
    debugButton.setEnabled (false); // the debugger starts from Cmd+D only

    const bool debugMode = (mode & ModeBit::debug) != 0;
    status.setColour (juce::ProgressBar::backgroundColourId, debugMode ? vorladebug : vorlagrey);
    debugButton.setColour (juce::TextButton::buttonColourId, debugMode ? vorladebug : vorlagrey);

    const auto current = tabs.getCurrentTabIndex();
    const bool background = current >= 0 && tabs.getTabNames()[current] == "Background";
    const auto& copy = plot.getCopy();
    bool hasData = copy.dirty != 0;
    for (int i = 0; i < 4; ++i)
        hasData = hasData || copy.data[i].count != 0;
    // The help browser is attached once it can have a web view of its own, in the studio's window.
    if (!helpBrowser.isAttached() && getPeer() != nullptr)
        helpBrowser.attach (this);

    plot.setVisible (plot.isEnabled() && hasData && !background && !helpBrowser.isVisible() && plot.getWidth() > 0);

    if (builder != nullptr)
    {
        const auto progressOf = [this]
        { return builder->getNumTasks() > 1 ? (double) builder->getTask() / (builder->getNumTasks() - 1) : 1.0; };
        progress = progressOf();
        status.setText (builder->getStatus());
        const bool finished = builder->run();
        progress = progressOf();
        status.setColour (StatusBar::fillColourId,
                          progress == 1.0 ? vorlabuild : (debugMode ? vorladebug : vorlaprogress));
        status.setText (builder->getStatus());
        if (finished)
            finishBuild();
        status.repaint();
        repaint();
    }
    else if (debugger != nullptr)
    {
        status.setText (debugger->getStatus());
        const bool finished = debugger->run();
        auto* state = debugger->getState();
        status.setColour (StatusBar::fillColourId,
                          state != nullptr && (state->getFlags() & Debug::State::exception) != 0
                              ? vorlaerror
                              : (progress == 1.0 ? vorlabuild : vorladebug));
        status.setText (debugger->getStatus());
        showDebug (debugger.get());
        if (finished)
            finishDebugging();
        else if (console.update())
            setConsole (Console::debug, true);
        status.repaint();
    }
    else if (processor != nullptr)
    {
        if (console.update())
            setConsole (Console::output, true);
        const auto code = processor->getError();
        if (code != Library::none)
            processor->resetError();
        if (code == Library::crashed || code == Library::timedOut)
        {
            progress = 1.0;
            setError (code);
            processor->suspended = true;
        }
        else if (code != Library::none && !errors() && status.getCountdown() == -1)
            status.setText ({});
    }
    // Resume belongs to a paused debugger; Cmd+B or Cmd+D may have dropped it meanwhile.
    if (debugger == nullptr && resume.isVisible())
    {
        resume.setVisible (false);
        resized();
    }
}

void Component::finishBuild()
{
    buildButton.setToggleState (false, juce::dontSendNotification);
    const bool debugBuild = (builder->getMode() & ModeBit::debug) != 0;
    if (builder->hasFailed())
    {
        progress = 1.0;
        status.setColour (StatusBar::fillColourId, vorlaerror);
        // A note still counting down must not take the failure's message with it.
        status.keep();
        showErrors (builder.get());
        builder.reset();
    }
    else
    {
        status.setText ({});
        if (auto* processor = host != nullptr ? host->getProcessor() : nullptr)
            processor->suspended = false;
        builder.reset();
        if (debugBuild)
        {
            progress = 0.0;
            mode |= ModeBit::debug;
            debug();
            setConsole (Console::debug, false);
        }
    }
    // Whatever became of the build, the project can be saved, loaded and built again.
    if (!debugging)
        for (auto* b : { &saveButton, &loadButton, &buildButton })
            b->setEnabled (true);
}

void Component::showStatus (const juce::String& message, int milliseconds)
{
    status.showMessage (message, milliseconds);
}

void Component::setError (Library::Error code)
{
    if (code == Library::none)
    {
        status.setColour (StatusBar::fillColourId, vorlagrey);
        return;
    }
    status.setColour (StatusBar::fillColourId, vorlaerror);
    status.keep();
    switch (code)
    {
        case Library::notFound: status.setText ("Failed to find plugin."); break;
        case Library::listFailed: status.setText ("Failed to list plugins."); break;
        case Library::loadFailed: status.setText ("Failed to load plugin."); break;
        case Library::createFailed: status.setText ("Failed to create plugin."); break;
        case Library::destroyFailed: status.setText ("Failed to destroy plugin."); break;
        case Library::unloadFailed: status.setText ("Failed to unload plugin."); break;
        case Library::crashed: status.setText ("Plugin Crashed."); break;
        case Library::timedOut: status.setText ("Plugin Timed Out (poor performance / infinite loop)."); break;
        case Library::none:
        case Library::unused:
        case Library::functionNotFound:
        default: break;
    }
}

bool Component::save()
{
    if (!project.save())
    {
        // The documents stay marked as changed, so nothing typed is lost.
        status.setColour (StatusBar::fillColourId, vorlaerror);
        showStatus ("Could not save " + project.name + ": the old files are kept.", 5000);
        return false;
    }
    showStatus ("Saved " + project.name + ".", 5000);
    return true;
}

void Component::showGraph (const vorla::Graph& graph) noexcept { plot.update (graph); }

void Component::rebuild()
{
    // A build that faulted under the debugger goes at once, as when its session ends: the new
    // build then starts from its controls' initial values, not from those that made it fault.
    if (stoppedAtException() && host != nullptr)
        host->unloadMiniPlugin();
    if (debugger != nullptr)
    {
        setDebugger (nullptr);
        debugger.reset();
    }
    debugging = false;
    plot.setEnabled (false);
    mode &= ~ModeBit::debug;
    setConsole (Console::none, false);
    builder.reset(); // a running compiler is killed first
    builder = std::make_unique<Builder> (project, mode, host);
}

void Component::setDebugger (Debugger* d)
{
    for (auto* editor : editors.editors)
    {
        if (d == nullptr)
            editor->resetLocation();
        editor->setDebugger (d);
    }
    if (d == nullptr)
        console.sendCommand = nullptr;
    else
        console.sendCommand = [d] (const juce::String& command) { d->input (command); };
}

void Component::showDebug (Debugger* d)
{
    if (d == nullptr)
    {
        setConsole (Console::none, false);
        return;
    }
    setConsole (Console::debug, false);
    console.addOutput (*d);

    auto* state = d->getState();
    if (state != nullptr && (state->getFlags() & Debug::State::stopped) != 0)
    {
        Location now = editors.location;
        const bool moved = d->getLocation (now);
        if (moved || (state->getFlags() & Debug::State::variablesReady) != 0)
            goToLocation (*d);
        if ((state->getFlags() & Debug::State::paused) != 0 && !resume.isVisible())
        {
            resume.setVisible (true);
            resized();
        }
    }
    else
    {
        resetLocation();
        if (resume.isVisible())
        {
            resume.setVisible (false);
            resized();
        }
    }
}

void Component::goToLocation (Debugger& d) { editors.goToLocation (d); }

void Component::resetLocation() { editors.resetLocation(); }

bool Component::stoppedAtException() const
{
    auto* state = debugger != nullptr ? debugger->getState() : nullptr;
    return state != nullptr && (state->getFlags() & Debug::State::exception) != 0;
}

void Component::finishDebugging()
{
    const bool exception = stoppedAtException();
    setDebugger (nullptr);
    debugButton.setToggleState (false, juce::dontSendNotification);
    debugger.reset();
    debugging = false;
    // A build that faulted under the debugger goes now; any other plays on, unlinked.
    if (exception)
    {
        status.setText ("Debugging stopped with errors. Unloading plugin.");
        if (host != nullptr)
            host->unloadMiniPlugin();
    }
    else
        status.setText ("Debugging stopped.");
    status.keep();
    for (auto* b : { &saveButton, &loadButton, &buildButton })
        b->setEnabled (true);
    resume.setVisible (false);
    resized();
}

void Component::debug()
{
    if (debugger != nullptr)
    {
        setDebugger (nullptr);
        debugger.reset();
    }
    debugging = false;
    for (auto* b : { &saveButton, &loadButton, &buildButton })
        b->setEnabled (false);
    console.clear();

    if ((mode & ModeBit::debug) != 0 && !project.hasUnsavedSources())
    {
        plot.setEnabled (false);
        debugger = std::make_unique<Debugger> (project, mode, host);
        setDebugger (debugger.get());
        debugging = true;
        return;
    }
    mode |= ModeBit::debug;
    save();
    builder.reset();
    builder = std::make_unique<Builder> (project, mode, host);
}

//==================================================================================================
int Component::findTab (const juce::String& name) const
{
    const auto names = tabs.getTabNames();
    return names.indexOf (name);
}

int Component::consoleTab() const
{
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (tabs.getTabContentComponent (i) == &console)
            return i;
    return -1;
}

int Component::beforeConsole (int position) const
{
    const int at = consoleTab();
    return juce::jmin (position, at >= 0 ? at : tabs.getNumTabs());
}

bool Component::hasConsole() const
{
    return findTab ("Debug") >= 0 || findTab ("Errors") >= 0 || findTab ("Output") >= 0;
}

bool Component::errors() const { return findTab ("Errors") >= 0; }

void Component::plotImpulseResponse (const juce::File& recording)
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    if (!ImpulseEnvelope::read (recording, samples, sampleRate))
        return;
    impulsePlot.plot (samples, (float) sampleRate);

    if (findTab ("Impulse") < 0)
        tabs.addTab ("Impulse", vorlagrey, &impulsePlot, false, beforeConsole (tabs.getNumTabs()));
    tabs.setCurrentTabIndex (findTab ("Impulse"), true);
    resized();
}

void Component::setConsole (Console::Mode m, bool keepText)
{
    if (console.mode == m)
        return;
    if (const int shown = consoleTab(); shown >= 0)
    {
        if (tabs.getCurrentTabIndex() == shown)
            tabs.setCurrentTabIndex (0);
        tabs.removeTab (shown);
    }
    if (!keepText || m == Console::debug)
        console.clear();
    console.mode = m;
    switch (m)
    {
        case Console::output: tabs.addTab ("Output", juce::Colour (0xFFC0C0C0), &console, false); break;
        case Console::errors: tabs.addTab ("Errors", juce::Colour (0xFF8B0000), &console, false); break;
        case Console::debug: tabs.addTab ("Debug", vorladebug, &console, false); break;
        case Console::none: break;
    }
    if (m != Console::none)
        tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
    resized();
}

void Component::showErrors (Builder* b)
{
    if (b == nullptr)
    {
        setConsole (Console::none, false);
        return;
    }
    setConsole (Console::errors, false);
    console.setOutput (*b);
}

//==================================================================================================
void Component::getPluginList (juce::StringArray& list)
{
    ProjectList::collect (type, GetProjectFolder().getChildFile ("src"), list);
}

bool Component::load (const char* relativeName)
{
    project.load (relativeName);
    if (reinit (mode))
        return true;
    const Mode other = (mode & ModeBit::vorla) != 0 ? 0 : ModeBit::vorla;
    if (reinit (other))
    {
        mode = other;
        return true;
    }
    return false;
}

bool Component::setMode (int m)
{
    const auto previous = mode;
    mode = m;
    const bool result = reinit (m);
    if (!result)
    {
        mode = previous;
        reinit (previous);
    }
    return result;
}

void Component::addEditorTab (Source& source, const juce::String& caption)
{
    auto* editor = editors.editors.add (new Editor (source, project, tokeniser));
    editor->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), fontHeight, juce::Font::plain));
    tabs.addTab (caption, vorlagrey, editor, false);
}

bool Component::reinit (int m)
{
    plot.clear();
    tabs.clearTabs();
    editors.editors.clear();
    console.mode = Console::none;

    const bool vorla = (m & ModeBit::vorla) != 0;
    const int files = project.fileCount();
    bool ok = true;
    juce::String previousStem;
    for (int slot = 0; slot <= files; ++slot)
    {
        if (!isShown (type, vorla, slot))
            continue;
        auto& source = slot == files ? project.background : project.sources[slot];
        if (!source.file.existsAsFile())
        {
            ok = slot == files;
            if (!ok)
            {
                tabs.clearTabs();
                editors.editors.clear();
            }
            break;
        }
        const auto fileName = source.file.getFileName();
        const auto stem = fileName.upToFirstOccurrenceOf (".", false, false);
        const bool pair = fileName.endsWith (".h") && tabs.getNumTabs() > 0 && stem == previousStem;
        addEditorTab (source, pair ? juce::String (".h") : fileName);
        if (pair)
        {
            auto* bar = &tabs.getTabbedButtonBar();
            bar->getTabButton (bar->getNumTabs() - 2)->setConnectedEdges (juce::Button::ConnectedOnRight);
            bar->getTabButton (bar->getNumTabs() - 1)->setConnectedEdges (juce::Button::ConnectedOnLeft);
        }
        previousStem = stem;
    }
    resized();
    tabs.setVisible (ok);
    return ok;
}

std::pair<juce::String, int> Component::runNewProjectDialog()
{
    juce::AlertWindow box ("New Project", "Enter a name for your plugin:", juce::MessageBoxIconType::NoIcon, this);
    box.addTextEditor ("text", {});
    box.addButton ("Vorla", 1);
    box.addButton ("C++", 2);
    box.addButton ("Cancel", 0);
    // The name can be typed at once: once the dialog's window is on screen it takes the keyboard
    // focus, which a window manager need not give a window that it has just mapped.
    struct FocusOnceShown : juce::Timer
    {
        explicit FocusOnceShown (juce::AlertWindow& b)
            : box (b)
        {
            startTimer (20);
        }
        void timerCallback() override
        {
            auto* peer = box.getPeer();
            auto* field = box.getTextEditor ("text");
            if (peer == nullptr || field == nullptr || !box.isShowing())
                return;
            if (!peer->isFocused())
                peer->grabFocus();
            field->grabKeyboardFocus();
            if (peer->isFocused() && field->hasKeyboardFocus (false))
                stopTimer();
        }
        juce::AlertWindow& box;
    } focus (box);
    const int result = box.runModalLoop();
    return { box.getTextEditorContents ("text"), result };
}

bool Component::create()
{
    const auto [typed, button] = askForNewProject ? askForNewProject() : runNewProjectDialog();
    const auto name = NewProjectName::from (typed, (NewProjectName::Button) button);
    if (name.relativeName.isEmpty() && name.problem.isEmpty())
        return false;
    if (!name.isValid())
    {
        // Nothing is written for a name that could leave "src" or never compile.
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "New Project", name.problem);
        return false;
    }
    const auto src = GetProjectFolder().getChildFile ("src");
    const auto file = src.getChildFile (name.relativeName + (name.mode == ModeBit::vorla ? ".k" : ".cpp"));
    if (file.exists())
    {
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "New Project",
                                           "A project with that name already exists.");
        return false;
    }
    mode = name.mode & ~ModeBit::debug;
    return project.create (name.relativeName.toRawUTF8(), mode);
}

void Component::background (const juce::String& imagePath)
{
    const juce::File file (imagePath);
    if (!file.existsAsFile())
        return;
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    auto& doc = project.background.document;
    doc.replaceAllContent (BackgroundSource::encode (bytes));
    doc.clearUndoHistory();
    if (project.background.file == juce::File())
        project.background.file = project.folder.getChildFile ("Background");

    if (findTab ("Background") < 0)
    {
        auto* editor = getBackgroundEditor();
        if (editor == nullptr)
        {
            editor = editors.editors.add (new Editor (project.background, project, tokeniser));
            editor->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), fontHeight, juce::Font::plain));
        }
        tabs.addTab ("Background", vorlagrey, editor, false, beforeConsole (3));
    }
    if (auto* editor = getBackgroundEditor())
    {
        editor->dropImage();
        editor->repaint();
    }
    resized();
}

Editor* Component::getBackgroundEditor()
{
    for (auto* e : editors.editors)
        if (&e->getSource() == &project.background)
            return e;
    return nullptr;
}

bool Component::isVSynth (const std::string& t) { return LanguageTests::isVSynth (t); }
bool Component::isVEffect (const std::string& t) { return LanguageTests::isVEffect (t); }
bool Component::isCSynth (const std::string& t) { return LanguageTests::isCSynth (t); }
bool Component::isCEffect (const std::string& t) { return LanguageTests::isCEffect (t); }

//==================================================================================================
bool Component::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown())
    {
        const auto c = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());
        const int code = key.getKeyCode();
        const auto is = [&] (char letter) { return c == letter || code == letter || code == letter - 32; };
        if (is ('b'))
        {
            rebuild();
            return true;
        }
        if (is ('d'))
        {
            debug();
            return true;
        }
        if (is ('s'))
        {
            save();
            return true;
        }
    }
    return false;
}

void Component::setFontHeight (float height)
{
    fontHeight = height;
    for (auto* e : editors.editors)
        e->setFont (e->getFont().withHeight (height));
}

void Component::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!e.mods.isCtrlDown() || editors.editors.isEmpty())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }
    const auto height = editors.editors[0]->getFont().getHeight();
    if (wheel.deltaY > 0)
        setFontHeight (height + 1.0f);
    else if (height > 1.0f)
        setFontHeight (height - 1.0f);
}

void Component::resized()
{
    if (getHeight() > 40)
    {
        // Beside the tabs, the help browser starts below the tab bar, which runs on above it.
        const bool helpShown = helpBrowser.isVisible();
        resizer.setVisible (helpShown);
        if (helpShown)
        {
            const int depth = tabs.getTabBarDepth();
            juce::Component* items[] = { &tabs, &resizer, &helpBrowser };
            layout.layOutComponents (items, 3, 0, depth - 1, getWidth(), getHeight() - depth, false, true);
        }
        tabs.setBounds (helpShown ? tabs.getX() : 0, 0, helpShown ? tabs.getWidth() : getWidth(), getHeight());
    }

    auto& bar = tabs.getTabbedButtonBar();
    int left = 5;
    if (bar.getNumTabs() > 0)
        if (auto* last = bar.getTabButton (bar.getNumTabs() - 1))
            left = tabs.getX() + bar.getX() + last->getRight() + 5;
    const int c = juce::jmax (left, getWidth() - 277);
    buildButton.setBounds (c + 230, 0, 47, 20);
    loadButton.setBounds (c + 184, 0, 47, 20);
    saveButton.setBounds (c + 138, 0, 47, 20);
    help.setBounds (c + 92, 0, 47, 20);
    debugButton.setBounds (c + 46, 0, 47, 20);
    resume.setBounds (c - 10, 0, 57, 20);
    const int right = (resume.isVisible() ? resume.getX() : debugButton.getX()) + 1;
    status.setBounds (left - 1, 0, juce::jmax (0, right - (left - 1)), 20);

    // The plot lies over the right half of the first editor.
    auto* first = editors.editors.isEmpty() ? nullptr : editors.editors[0];
    if (first != nullptr && first->getParentComponent() != nullptr)
    {
        const auto e = getLocalArea (first, first->getLocalBounds());
        const int half = getWidth() / 2;
        const int inset = juce::jmin (e.getHeight(), 4);
        const int height = e.getHeight() - inset - 4 < 0 ? 0 : e.getHeight() - inset - 4;
        int width = juce::jmax (0, e.getRight() - half) - first->getScrollbarThickness();
        width = juce::jmax (0, width);
        if (width > 0)
            plot.setBounds (half, e.getY() + inset, width, height);
    }
}

void Component::buttonClicked (juce::Button* b)
{
    if (b == &resume)
    {
        resetLocation();
        if (debugger != nullptr)
            debugger->resume();
    }
    else if (b == &buildButton)
    {
        // The click has just flipped the button. Once clicked it stays on until the build ends:
        // the flip of a second click, while that build runs, is undone, and a build that ended
        // before the release leaves it off.
        buildButton.setToggleState (builder != nullptr, juce::dontSendNotification);
    }
}

void Component::buttonStateChanged (juce::Button* b)
{
    // These buttons act on the press, once however often the framework reports it down.
    if (!press.began (*b))
        return;
    if (b == &saveButton)
        save();
    else if (b == &loadButton)
    {
        if (host == nullptr)
            return;
        if (host->isPluginLoaded())
            host->unloadMiniPlugin();
        else
            host->loadMiniPlugin (project.name, false);
        console.clear();
    }
    else if (b == &debugButton && debugButton.getButtonText() == "Debug")
        debug();
    else if (b == &debugButton && debugger != nullptr)
    {
        debugger->stop();
        if (host != nullptr && host->getProcessor() != nullptr)
            host->getProcessor()->reset();
    }
    else if (b == &buildButton && !buildButton.getToggleState())
        rebuild();
    else if (b == &help)
        showHelp (!help.getToggleState());
}

void Component::showHelp (bool show)
{
    help.setToggleState (show, juce::dontSendNotification);
    if (show == helpBrowser.isVisible())
        return;
    helpBrowser.setVisible (show);
    resized();
}
} // namespace Code
