#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "platform/PluginBundle.h"
#include "platform/SharedBlock.h"
#include "plugin/HostParameter.h"
#include "studio/debugger/Debugger.h"
#include "studio/look/StudioColours.h"
#include "studio/pane/Component.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/studio/debugger/Leftovers.h"
#include "tests/support/OnScreen.h"
#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace
{
using namespace Desktop;
using Flag = Debug::State::Flag;

template <typename Type>
Type* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* deeper = findChild<Type> (*child))
            return deeper;
    }
    return nullptr;
}

struct Road
{
    IPlugin::Type type;
    const char* bundle;
    const char* breakpointText; // the line that the gutter click marks
    const char* local;          // a local variable of that line's function
    const char* pitch;          // how the voice's pitch reads, for the synth
    const char* crashWhen;      // a condition on the last dial, which the user turns up
    const char* faultBefore;    // the line before which a fault from the first call goes in
    const char* fault;          // that fault: code that writes through a null pointer at once
};

/** The line of the faults above that writes through the null pointer. */
const juce::String nullWrite ("        *static_cast<volatile int*> (nullptr) = 1;");

/** The value shown for the first variable of that name, at any depth; empty when there is none. */
juce::String valueOf (const juce::XmlElement& parent, const juce::String& name)
{
    for (auto* e : parent.getChildIterator())
    {
        if (e->getStringAttribute ("Name").trimCharactersAtStart ("+-") == name)
            return e->getStringAttribute ("Value");
        if (auto v = valueOf (*e, name); v.isNotEmpty())
            return v;
    }
    return {};
}

/** The real window of a deliverable, with its own bundle's starter project, templates and
    helper programs, a render thread as a host's audio thread, and the real pointer and keys. */
class DebuggerWindowTest : public testing::TestWithParam<Road>
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("debugger-window");
        folder.getChildFile ("home").createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        ::setenv ("HOME", folder.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
        const juce::File built (juce::String (VEMO_PLUGINS_DIR) + "/" + GetParam().bundle + ".vst3");
        const auto bundle = folder.getChildFile (juce::String (GetParam().bundle) + ".vst3");
        for (auto part : { "Contents/Resources", "Contents/Helpers" })
            ASSERT_TRUE (built.getChildFile (part).copyDirectoryTo (bundle.getChildFile (part)));
        for (auto name : { "vorla-debugger", "vorla-debug-host" })
            bundle.getChildFile ("Contents/Helpers").getChildFile (name).setExecutePermission (true);
        // The starter project, built as the build builds it, beside the bundle.
        const auto starter = juce::String (GetParam().type == IPlugin::Synth ? "MySynth" : "MyEffect") + ".dylib";
        ASSERT_TRUE (built.getSiblingFile (starter).copyFileTo (folder.getChildFile (starter)));
        PluginBundle::useBundleAt (bundle);

        processor = std::make_unique<PluginAudioProcessor> (GetParam().type);
        HostParameter::addAllTo (*processor);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
        processor->setRateAndBufferSizeDetails (48000.0, 64);
        processor->prepareToPlay (48000.0, 64);
        audio = std::thread ([this] { render(); });
    }

    void TearDown() override
    {
        frame = nullptr;
        stopAudio = true;
        if (audio.joinable())
            audio.join();
        processor = nullptr;
        PluginBundle::useBundleAt ({});
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** The host's audio thread: blocks at a steady pace, a quiet tone at the effect's inputs, a
        key pressed again when asked, and what comes out listened to. */
    void render()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        float tone[64];
        double phase = 0.0;
        const bool effect = GetParam().type == IPlugin::Effect;
        while (!stopAudio)
        {
            for (int i = 0; i < 64; ++i, phase += juce::MathConstants<double>::twoPi * 441.0 / 48000.0)
                tone[i] = effect ? 0.25f * (float) std::sin (phase) : 0.0f;
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, tone, 64);
            juce::MidiBuffer midi;
            if (playNote.exchange (false))
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 69), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
            }
            processor->processBlock (buffer, midi);
            float peak = 0.0f, change = 0.0f;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                {
                    peak = std::max (peak, std::abs (buffer.getSample (c, i)));
                    change = std::max (change, std::abs (buffer.getSample (c, i) - tone[i]));
                }
            if (peak > loudest)
                loudest = peak;
            if (change > changed)
                changed = change;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    /** What the host hears once the sound has settled: the synth's loudest sample with a key
        pressed anew, or how far the effect's output moves away from its input. */
    float listen()
    {
        playNote = true;
        const int from = blocks;
        EXPECT_TRUE (runUntil ([&] { return blocks > from + 600; })) << "the host's audio stopped";
        loudest = 0.0f;
        changed = 0.0f;
        const int settled = blocks;
        EXPECT_TRUE (runUntil ([&] { return blocks > settled + 600; })) << "the host's audio stopped";
        return GetParam().type == IPlugin::Synth ? loudest.load() : changed.load();
    }

    PluginAudioProcessorEditor& open()
    {
        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded(), juce::Point<int> (0, 0));
        auto& editor = *dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        EXPECT_TRUE (runUntil ([&] { return editor.hasStarted() && frame->getPeer() != nullptr; }));
        // Clicks reach the window only once the window manager has taken it on.
        X11Connection x11;
        EXPECT_TRUE (runUntil ([&] { return x11.isManaged (handleOf (*frame)); }));
        return editor;
    }

    /** A click at a point of a component, counted from the host window's corner as the X server
        sees it, wherever the window manager put the window. */
    void clickAt (juce::Component& c, juce::Point<int> p)
    {
        // A synchronous move waits for the pointer to move: a second click where it stands goes
        // a pixel aside, or it would wait until the move gives up.
        auto at = frame->getLocalPoint (&c, p);
        if (at == lastClick)
            at += juce::Point<int> (1, 0);
        lastClick = at;
        click (at, frame->getPeer());
    }
    void clickOn (juce::Component& c) { clickAt (c, c.getLocalBounds().getCentre()); }

    /** A click in the editor's gutter on the line. */
    void clickGutter (Code::Editor& editor, int line)
    {
        auto* gutter = findChild<Code::Editor::GutterComponent> (editor);
        ASSERT_NE (gutter, nullptr);
        const int h = editor.getLineHeight();
        clickAt (*gutter, { gutter->getWidth() / 2, (line - 1 - editor.getFirstLineOnScreen()) * h + h / 2 });
    }

    bool variablesShow (Code::Editor& editor, const juce::String& name)
    {
        auto& view = editor.getVariables();
        if (!view.isShowing())
            return false;
        for (auto* e : view.getRoot().getChildIterator())
            if (e->getStringAttribute ("Name").trimCharactersAtStart ("+-") == name)
                return true;
        for (auto* outer : view.getRoot().getChildIterator())
            for (auto* e : outer->getChildIterator())
                if (e->getStringAttribute ("Name").trimCharactersAtStart ("+-") == name)
                    return true;
        return false;
    }

    /** Opens the studio with the window's Edit button; its first editor shows the project. */
    Code::Component& openStudio (PluginAudioProcessorEditor& window)
    {
        window.setSize (640, 360);
        const int ticks = window.getTickCount();
        EXPECT_TRUE (
            runUntil ([&] { return window.getEditButton().isShowing() && window.getTickCount() > ticks + 1; }));
        clickOn (window.getEditButton());
        auto* pane = findChild<Code::Component> (window.getStudio());
        EXPECT_NE (pane, nullptr);
        EXPECT_TRUE (runUntil ([&] { return pane->isShowing() && pane->getEditors().size() > 0; }));
        return *pane;
    }

    static int lineOf (Code::Editor& editor, const juce::String& text)
    {
        return 1 + juce::StringArray::fromLines (editor.getDocument().getAllContent()).indexOf (text);
    }

    /** Ctrl+D in the editor: a debug build, then the debugger, which waits for the debug host. */
    void startDebugging (Code::Component& pane, Code::Editor& editor)
    {
        clickOn (editor);
        xdotool ({ "key", "ctrl+d" });
        EXPECT_TRUE (runUntil (
            [&]
            {
                auto* d = pane.getDebugger();
                return d != nullptr && d->getState() != nullptr && d->getTask() == 3
                       && (d->getState()->getFlags() & Flag::initialising) == 0;
            }))
            << pane.getConsole().getView().getText();
    }

    /** Puts the road's fault from the first call into the project; returns the faulting line. */
    static int faultFromTheFirstCall (Code::Editor& editor)
    {
        const int before = lineOf (editor, GetParam().faultBefore);
        EXPECT_GT (before, 0);
        auto& document = editor.getDocument();
        document.insertText (juce::CodeDocument::Position (document, before - 1, 0), GetParam().fault);
        return lineOf (editor, nullWrite);
    }

    /** The host's audio thread still runs blocks. */
    bool playsOn()
    {
        const int now = blocks;
        return runUntil ([&] { return blocks > now + 50; });
    }

    /** The plug-in's own value of a control of the loaded mini plugin. */
    MiniPlugin::Control& control (int index)
    {
        auto* plugin = processor->getEffect() != nullptr ? static_cast<IPlugin*> (processor->getEffect())
                                                         : static_cast<IPlugin*> (processor->getSynth());
        return plugin->getParameters()->controls[index];
    }

    /** Drags a dial with the real pointer until it stands at an end of its range. */
    void turnToEnd (PluginAudioProcessorEditor& window, int index, bool up)
    {
        auto& dial = *window.getControls().component (index);
        const auto centre = frame->getLocalPoint (&dial, dial.getLocalBounds().getCentre());
        const auto end = [&] { return up ? control (index).max : control (index).min; };
        for (int turn = 0; turn < 10 && control (index).value != end(); ++turn)
            drag (centre, centre + juce::Point<int> (0, up ? -juce::jmin (60, centre.y - 2) : 60), frame->getPeer());
        ASSERT_EQ (control (index).value, end());
    }

    /** The debugger's command line: clicked open, an entry typed, then the key pressed. */
    void command (Code::Component& pane, const juce::String& entry, const char* key)
    {
        auto& input = pane.getConsole().getInput();
        // The console's tab, the last, comes to the front first.
        if (!input.isShowing())
            clickOn (*pane.getTabs().getTabbedButtonBar().getTabButton (pane.getTabs().getNumTabs() - 1));
        ASSERT_TRUE (runUntil ([&] { return input.isShowing(); }));
        if (!input.isBeingEdited())
            clickOn (input);
        ASSERT_TRUE (runUntil ([&] { return input.getCurrentTextEditor() != nullptr; }));
        if (entry.isNotEmpty())
        {
            xdotool ({ "type", entry });
            ASSERT_TRUE (runUntil ([&] { return input.getCurrentTextEditor()->getText() == entry; }));
        }
        xdotool ({ "key", key });
    }

    /** With VEMO_SNAPSHOT_DIR set, keeps a picture of the window there, to look at. */
    void snapshot (juce::Component& window, const juce::String& name)
    {
        snapshot (window.createComponentSnapshot (window.getLocalBounds()), name);
    }

    void snapshot (const juce::Image& picture, const juce::String& name)
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {});
        if (dir.isEmpty() || !picture.isValid())
            return;
        juce::FileOutputStream out (juce::File (dir).getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    juce::File folder;
    juce::String previousHome;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
    std::thread audio;
    std::atomic<bool> stopAudio{ false }, playNote{ false };
    std::atomic<int> blocks{ 0 };
    std::atomic<float> loudest{ 0.0f }, changed{ 0.0f };
    juce::Point<int> lastClick{ -1, -1 };
};

TEST_P (DebuggerWindowTest, AGutterClickAndCtrlDStopShowResumeAndCloseWhilePausedLeavesNothing)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    const int line = lineOf (editor, GetParam().breakpointText);
    ASSERT_GT (line, 0);
    startDebugging (pane, editor);
    ASSERT_NE (pane.getDebugger(), nullptr);
    auto& state = *pane.getDebugger()->getState();
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << "the names go as soon as both sides hold the state";

    const auto paused = [&]
    {
        return (state.getFlags() & Flag::paused) != 0 && editor.getLocation().line == line
               && variablesShow (editor, GetParam().local);
    };
    // The console's tab came to the front with the debugger; the source's tab goes back to it.
    clickOn (*pane.getTabs().getTabbedButtonBar().getTabButton (0));
    ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }));
    editor.scrollToLine (juce::jmax (0, line - 5));
    clickGutter (editor, line);
    playNote = true; // the synth's code runs while a key is down
    const bool pausedThere = runUntil (paused);
    snapshot (window, juce::String ("debugger-paused-") + GetParam().bundle + ".png");
    ASSERT_TRUE (pausedThere) << "flags " << state.getFlags() << ", at line " << editor.getLocation().line << " of "
                              << line << "\n"
                              << pane.getConsole().getView().getText();
    EXPECT_TRUE (pane.getButton ("Resume").isShowing());
    if (GetParam().type == IPlugin::Synth)
    {
        EXPECT_EQ (valueOf (editor.getVariables().getRoot(), "pitch"), GetParam().pitch);
    }

    // While paused the window lives: a dial turns and the ticks go on.
    const int ticks = window.getTickCount();
    if (window.getControls().size() > 0)
    {
        auto& dial = *window.getControls().component (0);
        const auto centre = frame->getLocalPoint (&dial, dial.getLocalBounds().getCentre());
        drag (centre, centre - juce::Point<int> (0, 30), frame->getPeer());
    }
    EXPECT_TRUE (runUntil ([&] { return window.getTickCount() > ticks + 2; }));

    // Resume goes on to the next call, which stops on the same line again.
    const auto stops = [&] { return pane.getConsole().getView().getText().removeCharacters ("\r"); };
    const auto countStops = [&]
    {
        int n = 0;
        for (auto& l : juce::StringArray::fromLines (stops()))
            n += l.contains ("stop reason = breakpoint") ? 1 : 0;
        return n;
    };
    const int stopsSoFar = countStops();
    clickOn (pane.getButton ("Resume"));
    ASSERT_TRUE (runUntil ([&] { return countStops() > stopsSoFar && paused(); }));

    // Removed while paused, the breakpoint stops nothing more: blocks go through the debug host.
    clickGutter (editor, line);
    clickOn (pane.getButton ("Resume"));
    ASSERT_TRUE (runUntil ([&] { return (state.getFlags() & Flag::stopped) == 0; }));
    const int running = blocks;
    ASSERT_TRUE (runUntil ([&] { return blocks > running + 200; }));
    EXPECT_EQ (state.getFlags() & (Flag::stopped | Flag::timedOut), 0);
    EXPECT_FALSE (pane.getButton ("Resume").isShowing());

    // Added while running, it stops again; then the window closes while paused.
    clickGutter (editor, line);
    playNote = true;
    ASSERT_TRUE (runUntil (paused)) << pane.getConsole().getView().getText();
    frame = nullptr;
    EXPECT_TRUE (runUntil ([&] { return Leftovers::childProcessCount() == 0; }));
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    const int afterClose = blocks;
    EXPECT_TRUE (runUntil ([&] { return blocks > afterClose + 20; })) << "the host's audio goes on";
}

TEST_P (DebuggerWindowTest, GutterMarksStayOnTheirLinesWhenLoadThrowsUnsavedEditsAway)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    auto& document = editor.getSource().document;
    const auto onDisk = editor.getSource().file.loadFileAsString();
    ASSERT_TRUE (runUntil ([&] { return window.isPluginLoaded(); }));

    const int marked[] = { 2, 5 };
    editor.scrollToLine (0);
    for (int line : marked)
        clickGutter (editor, line);
    ASSERT_TRUE (runUntil ([&] { return document.getBreakpoints (nullptr) == 2; }));

    // An edit that is never saved, then Unload and Load: the file's text comes back.
    clickOn (editor);
    xdotool ({ "key", "ctrl+Home" });
    xdotool ({ "type", "never saved " });
    ASSERT_TRUE (runUntil ([&] { return document.getLine (0).startsWith ("never saved "); }));
    clickOn (pane.getButton ("Unload"));
    ASSERT_TRUE (runUntil ([&] { return !window.isPluginLoaded() && pane.getButton ("Load").isShowing(); }));
    clickOn (pane.getButton ("Load"));
    ASSERT_TRUE (runUntil ([&] { return window.isPluginLoaded() && document.getAllContent() == onDisk; }));

    // As the screen shows it: the marked lines' gutter rows are filled, the others not.
    auto* gutter = findChild<Code::Editor::GutterComponent> (editor);
    ASSERT_NE (gutter, nullptr);
    const int h = editor.getLineHeight();
    const auto rowOnScreen = [&] (int line)
    {
        const int rowIndex = line - 1 - editor.getFirstLineOnScreen();
        const auto row = gutter->getScreenBounds().withHeight (h).translated (0, rowIndex * h);
        return OnScreen::countPixels (OnScreen::grab (row), StudioColours::vorladebug, 12);
    };
    const int filled = (gutter->getWidth() - 3) * h / 2;
    const auto marksShown = [&]
    {
        bool shown = false;
        for (int attempt = 0; attempt < 100 && !shown; ++attempt)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            shown = rowOnScreen (2) > filled && rowOnScreen (5) > filled && rowOnScreen (3) == 0;
        }
        return shown;
    };
    EXPECT_TRUE (marksShown()) << "rows 2, 3, 5: " << rowOnScreen (2) << ", " << rowOnScreen (3) << ", "
                               << rowOnScreen (5) << " of " << filled;
    // What the gutter showed before the load is not what it shows whenever it is painted again,
    // as the next scroll or resize paints it.
    frame->repaint();
    EXPECT_TRUE (marksShown()) << "rows 2, 3, 5 painted anew: " << rowOnScreen (2) << ", " << rowOnScreen (3) << ", "
                               << rowOnScreen (5) << " of " << filled;
    snapshot (window, juce::String ("breakpoints-after-load-") + GetParam().bundle + ".png");
}

TEST_P (DebuggerWindowTest, ANullPointerWriteShowsTheSalmonLineAndCtrlBThenLeavesNothing)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    const int line = lineOf (editor, GetParam().breakpointText);
    ASSERT_GT (line, 0);

    // The user writes through a null pointer on the line after the marked one, once the last
    // dial is turned up: until the debugger has taken it over, the debug build runs in the host.
    auto& document = editor.getDocument();
    const auto indent = document.getLine (line - 1).initialSectionContainingOnly (" ");
    document.insertText (juce::CodeDocument::Position (document, line, 0),
                         indent + GetParam().crashWhen + "*static_cast<volatile int*> (nullptr) = 1;\n");
    const int crashLine = line + 1;
    startDebugging (pane, editor);
    ASSERT_NE (pane.getDebugger(), nullptr);
    auto& state = *pane.getDebugger()->getState();
    ASSERT_TRUE (runUntil ([&] { return window.getControls().size() == 4; }));
    auto& dial = *window.getControls().component (3);
    const auto centre = frame->getLocalPoint (&dial, dial.getLocalBounds().getCentre());
    auto* dialValue = window.getProcessor()->getEffect() != nullptr
                          ? &window.getProcessor()->getEffect()->getParameters()->controls[3].value
                          : &window.getProcessor()->getSynth()->getParameters()->controls[3].value;
    for (int turn = 0; turn < 10 && *dialValue < 0.95f; ++turn)
        drag (centre, centre - juce::Point<int> (0, juce::jmin (60, centre.y - 2)), frame->getPeer());
    ASSERT_GE (*dialValue, 0.95f);
    playNote = true;

    ASSERT_TRUE (
        runUntil ([&] { return (state.getFlags() & Flag::exception) != 0 && editor.getLocation().line == crashLine; }))
        << "flags " << state.getFlags() << ", at line " << editor.getLocation().line << " of " << crashLine << "\n"
        << pane.getConsole().getView().getText();
    EXPECT_EQ (pane.getStatusBar().getText(), "Debugging exception.");
    snapshot (window, juce::String ("debugger-crashed-") + GetParam().bundle + ".png");
    const int crashedAt = blocks;
    EXPECT_TRUE (runUntil ([&] { return blocks > crashedAt + 50; })) << "the host plays on";

    // Ctrl+B builds anew: the debugging run and everything it started go.
    clickOn (editor);
    xdotool ({ "key", "ctrl+b" });
    EXPECT_TRUE (runUntil (
        [&] {
            return pane.getDebugger() == nullptr && pane.getBuilder() == nullptr && Leftovers::childProcessCount() == 0;
        }));
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    EXPECT_TRUE (runUntil ([&] { return !pane.getButton ("Resume").isVisible(); }));

    // The release build plays in the host, from its controls' initial values, which do not fault.
    ASSERT_TRUE (runUntil ([&] { return window.getProcessor()->getLibrary()->isOpen(); }));
    EXPECT_FALSE (window.getProcessor()->isDebuggerOnly());
    EXPECT_GT (listen(), 0.05f) << "the release build is heard";
}

TEST_P (DebuggerWindowTest, AFaultFromTheFirstCallIsCaughtAtItsLineAndClosingTheWindowThenLeavesNothing)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    const int crashLine = faultFromTheFirstCall (editor);
    ASSERT_GT (crashLine, 0);

    // The debug build is loaded long before the debugger has started: none of its code may run
    // in the host meanwhile, or the host goes down with it.
    startDebugging (pane, editor);
    ASSERT_NE (pane.getDebugger(), nullptr);
    auto& state = *pane.getDebugger()->getState();
    ASSERT_TRUE (
        runUntil ([&] { return (state.getFlags() & Flag::exception) != 0 && editor.getLocation().line == crashLine; }))
        << "flags " << state.getFlags() << ", at line " << editor.getLocation().line << " of " << crashLine << "\n"
        << pane.getConsole().getView().getText();
    EXPECT_TRUE (runUntil ([&] { return pane.getStatusBar().getText() == "Debugging exception."; }))
        << pane.getStatusBar().getText();
    snapshot (window, juce::String ("debugger-first-call-") + GetParam().bundle + ".png");
    EXPECT_TRUE (playsOn());

    // Closing the window at the exception ends the run and unloads the faulty build.
    frame = nullptr;
    EXPECT_TRUE (runUntil ([&] { return Leftovers::childProcessCount() == 0; }));
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    EXPECT_TRUE (playsOn());
}

TEST_P (DebuggerWindowTest, ClosingTheWindowWhileTheDebugHostPlaysLeavesNothing)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    startDebugging (pane, editor);
    ASSERT_NE (pane.getDebugger(), nullptr);
    const auto& link = processor->getEffect() != nullptr ? static_cast<Debug::Instance&> (*processor->getEffect())
                                                         : static_cast<Debug::Instance&> (*processor->getSynth());
    ASSERT_TRUE (runUntil ([&] { return link.isLinked(); }));
    playNote = true;
    EXPECT_TRUE (playsOn());
    EXPECT_EQ (link.getDebugState()->getFlags() & (Flag::stopped | Flag::timedOut), 0);

    frame = nullptr;
    EXPECT_TRUE (runUntil ([&] { return Leftovers::childProcessCount() == 0; }));
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    EXPECT_TRUE (playsOn());
}

TEST_P (DebuggerWindowTest, ADialSetBeforeCtrlDKeepsItsValueAndItsSoundThroughTheSessionAndAfterResume)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    ASSERT_TRUE (runUntil ([&] { return window.getControls().size() == 4; }));

    // The last dial (the synth's volume, the effect's mix) goes all the way up, off its default;
    // the effect's feedback all the way down, so that its echo settles at once.
    turnToEnd (window, 3, true);
    if (GetParam().type == IPlugin::Effect)
        turnToEnd (window, 1, false);
    xdotool (at (editor, juce::Point<int> (10, 10))); // the pointer leaves the dials
    // The debug build's load builds the controls anew: the value box is looked for each time.
    const auto valueBox = [&]() -> juce::Label&
    {
        auto* dial = window.getControls().size() > 3 ? window.getControls().component (3) : nullptr;
        auto* box = dial != nullptr ? findChild<juce::Label> (*dial) : nullptr;
        EXPECT_NE (box, nullptr);
        return box != nullptr ? *box : pane.getConsole().getInput();
    };
    ASSERT_TRUE (runUntil ([&] { return valueBox().getText() == "1.000"; })) << valueBox().getText();
    juce::Image before;
    ASSERT_TRUE (runUntil ([&] { return (before = onScreen (valueBox())).isValid(); }));
    snapshot (before, juce::String ("value-box-before-") + GetParam().bundle + ".png");
    const float heard = listen();
    ASSERT_GT (heard, 0.05f);

    // What the screen shows in the value box, and what the host hears, stay as they were.
    const auto keptAsItWas = [&] (const char* when)
    {
        const int ticks = window.getTickCount();
        EXPECT_TRUE (runUntil ([&] { return window.getTickCount() > ticks + 2; }));
        const auto now = onScreen (valueBox());
        EXPECT_EQ (differingPixels (now, before), 0)
            << when << ": the value box reads " << valueBox().getText() << ", the plug-in holds " << control (3).value;
        snapshot (now, juce::String ("value-box-") + when + "-" + GetParam().bundle + ".png");
        EXPECT_EQ (control (3).value, 1.0f) << when;
    };

    startDebugging (pane, editor);
    ASSERT_NE (pane.getDebugger(), nullptr);
    auto& state = *pane.getDebugger()->getState();
    const auto& link = processor->getEffect() != nullptr ? static_cast<Debug::Instance&> (*processor->getEffect())
                                                         : static_cast<Debug::Instance&> (*processor->getSynth());
    ASSERT_TRUE (runUntil ([&] { return link.isLinked() && !processor->isDebuggerOnly(); }));
    const float inSession = listen();
    EXPECT_NEAR (inSession / heard, 1.0f, 0.25f) << "heard " << inSession << " in the session, " << heard << " before";
    keptAsItWas ("in the session");

    // Paused at a breakpoint and resumed, the dial and the sound are where the user left them.
    clickOn (*pane.getTabs().getTabbedButtonBar().getTabButton (0));
    ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }));
    const int line = lineOf (editor, GetParam().breakpointText);
    ASSERT_GT (line, 0);
    editor.scrollToLine (juce::jmax (0, line - 5));
    clickGutter (editor, line);
    playNote = true;
    ASSERT_TRUE (runUntil ([&] { return (state.getFlags() & Flag::paused) != 0; }))
        << pane.getConsole().getView().getText();
    keptAsItWas ("paused");
    clickGutter (editor, line);
    clickOn (pane.getButton ("Resume"));
    ASSERT_TRUE (runUntil ([&] { return (state.getFlags() & Flag::stopped) == 0; }));
    const float resumed = listen();
    EXPECT_NEAR (resumed / heard, 1.0f, 0.25f) << "heard " << resumed << " after Resume, " << heard << " before";
    keptAsItWas ("after Resume");
    snapshot (window, juce::String ("debugger-dial-kept-") + GetParam().bundle + ".png");

    // A dial turned in the session reaches the mini plugin that the debug host runs.
    turnToEnd (window, 3, false);
    EXPECT_LT (listen(), heard * 0.05f) << "turned all the way down";
    EXPECT_EQ (control (3).value, 0.0f);
    EXPECT_TRUE (runUntil ([&] { return valueBox().getText() == "0.000"; })) << valueBox().getText();
}

TEST_P (DebuggerWindowTest, TheCommandLineReopensWithTheEntrySelectedSoThatReturnSendsItAgain)
{
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    startDebugging (pane, editor);
    ASSERT_NE (pane.getDebugger(), nullptr);
    auto& console = pane.getConsole();
    auto& input = console.getInput();
    ASSERT_TRUE (runUntil ([&] { return input.isShowing(); }));

    const juce::String entry ("breakpoint list");
    const auto answers = [&]
    {
        const auto text = console.getView().getText();
        int n = 0;
        for (int at = text.indexOf ("No breakpoints currently set."); at >= 0;
             at = text.indexOf (at + 1, "No breakpoints currently set."))
            ++n;
        return n;
    };
    // The selection as the screen shows it: pixels of the editor's highlight over its background,
    // inside the outlines, whose blue of a focused editor is close to it.
    const auto selectedPixels = [&]
    {
        auto* e = input.getCurrentTextEditor();
        if (e == nullptr)
            return 0;
        const auto highlight = input.findColour (juce::Label::backgroundColourId)
                                   .overlaidWith (e->findColour (juce::TextEditor::backgroundColourId))
                                   .overlaidWith (e->findColour (juce::TextEditor::highlightColourId));
        return OnScreen::countPixels (onScreen (input, input.getLocalBounds().reduced (3)), highlight, 8);
    };
    // Another command answered proves that nothing was sent before it.
    const auto versionsAnswered = [&] { return console.getView().getText().contains ("lldb version"); };

    command (pane, entry, "Return");
    ASSERT_TRUE (runUntil ([&] { return answers() == 1; })) << console.getView().getText();
    runUntil ([&] { return selectedPixels() > 300; });
    snapshot (onScreen (input), juce::String ("command-line-reopened-") + GetParam().bundle + ".png");
    ASSERT_TRUE (runUntil ([&] { return selectedPixels() > 300; }))
        << "the line reads \""
        << (input.getCurrentTextEditor() != nullptr ? input.getCurrentTextEditor()->getText() : "closed") << "\", "
        << selectedPixels() << " pixels selected";
    auto* reopened = input.getCurrentTextEditor();
    EXPECT_EQ (reopened->getText(), entry);
    EXPECT_EQ (reopened->getHighlightedRegion(), juce::Range<int> (0, entry.length()));
    EXPECT_TRUE (reopened->hasKeyboardFocus (true));
    snapshot (window, juce::String ("console-reopened-") + GetParam().bundle + ".png");

    // Return again sends it again.
    xdotool ({ "key", "Return" });
    ASSERT_TRUE (runUntil ([&] { return answers() == 2; })) << console.getView().getText();
    ASSERT_TRUE (runUntil ([&] { return selectedPixels() > 300; }));

    // Typing replaces the entry; Return on an emptied line sends nothing and leaves it closed.
    xdotool ({ "key", "BackSpace" });
    ASSERT_TRUE (
        runUntil ([&] { return input.getCurrentTextEditor() != nullptr && input.getCurrentTextEditor()->isEmpty(); }));
    xdotool ({ "key", "Return" });
    ASSERT_TRUE (runUntil ([&] { return !input.isBeingEdited(); }));
    EXPECT_EQ (input.getText(), "");

    // Escape sends nothing and closes the line empty.
    command (pane, entry, "Escape");
    ASSERT_TRUE (runUntil ([&] { return !input.isBeingEdited(); }));
    EXPECT_EQ (input.getText(), "");
    command (pane, "version", "Return");
    ASSERT_TRUE (runUntil (versionsAnswered)) << console.getView().getText();
    EXPECT_EQ (answers(), 2) << "Escape sent the entry";

    // Leaving the line for the code sends the entry and leaves the focus in the code.
    command (pane, {}, "Escape");
    ASSERT_TRUE (runUntil ([&] { return !input.isBeingEdited(); }));
    clickOn (input);
    ASSERT_TRUE (runUntil ([&] { return input.getCurrentTextEditor() != nullptr; }));
    xdotool ({ "type", entry });
    ASSERT_TRUE (runUntil ([&] { return input.getCurrentTextEditor()->getText() == entry; }));
    // The click that leaves the open line only closes it, as the framework has it.
    auto& sourceTab = *pane.getTabs().getTabbedButtonBar().getTabButton (0);
    clickOn (sourceTab);
    ASSERT_TRUE (runUntil ([&] { return answers() == 3; })) << console.getView().getText();
    EXPECT_TRUE (runUntil ([&] { return !input.isBeingEdited(); }));
    clickOn (sourceTab);
    ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }));
    clickOn (editor);
    EXPECT_TRUE (runUntil ([&] { return editor.hasKeyboardFocus (true); }));
    EXPECT_FALSE (input.isBeingEdited());
    EXPECT_EQ (input.getText(), "");
}

TEST_P (DebuggerWindowTest, ADebugSessionThatCannotStartLeavesTheDebugBuildPlayingUnlinked)
{
    const auto helpers = folder.getChildFile (juce::String (GetParam().bundle) + ".vst3/Contents/Helpers");
    const auto program = helpers.getChildFile ("vorla-debugger");
    const auto aside = folder.getChildFile ("vorla-debugger");
    ASSERT_TRUE (program.moveFileTo (aside));
    auto& window = open();
    auto& pane = openStudio (window);
    auto& editor = *pane.getEditors()[0];
    const auto ended = [&]
    {
        return pane.getBuilder() == nullptr && pane.getDebugger() == nullptr
               && pane.getStatusBar().getText() == "Debugging stopped.";
    };

    const auto ctrlD = [&]
    {
        clickOn (*pane.getTabs().getTabbedButtonBar().getTabButton (0));
        ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }));
        clickOn (editor);
        xdotool ({ "key", "ctrl+d" });
    };

    // Without the debugger program: the debug build that Ctrl+D built plays in the host.
    ctrlD();
    xdotool ({ "key", "ctrl+d" });
    ASSERT_TRUE (runUntil (ended)) << pane.getStatusBar().getText() << "\n" << pane.getConsole().getView().getText();
    EXPECT_TRUE (pane.getConsole().getView().getText().contains ("vorla-debugger could not be started."))
        << pane.getConsole().getView().getText();
    EXPECT_TRUE (window.isPluginLoaded());
    EXPECT_GT (listen(), 0.05f) << "the debug build is heard";
    snapshot (window, juce::String ("debugger-missing-") + GetParam().bundle + ".png");
    EXPECT_EQ (Leftovers::childProcessCount(), 0);

    // Without a shared state, which a directory in the way of its name keeps from being made, the
    // debug host has nothing to run in: the build plays unlinked through the session and after it.
    ASSERT_TRUE (aside.moveFileTo (program));
    const auto last = juce::String (Platform::SharedBlock::uniqueName (Debug::stateName));
    const auto next = last.upToLastOccurrenceOf (".", true, false)
                      + juce::String (last.fromLastOccurrenceOf (".", false, false).getIntValue() + 1);
    const juce::File inTheWay ("/dev/shm" + juce::String (Platform::SharedBlock::systemName (next.toStdString())));
    ASSERT_TRUE (inTheWay.createDirectory());
    ctrlD();
    ASSERT_TRUE (runUntil ([&] { return pane.getDebugger() != nullptr && pane.getDebugger()->getTask() == 3; }))
        << pane.getStatusBar().getText() << "\n"
        << pane.getConsole().getView().getText();
    EXPECT_EQ (pane.getDebugger()->getState(), nullptr) << "the state was made after all";
    EXPECT_GT (listen(), 0.05f) << "the debug build is heard in the session";
    command (pane, "quit", "Return");
    ASSERT_TRUE (runUntil (ended)) << pane.getStatusBar().getText() << "\n" << pane.getConsole().getView().getText();
    EXPECT_TRUE (window.isPluginLoaded());
    EXPECT_GT (listen(), 0.05f) << "the debug build is heard after the session";
    inTheWay.deleteRecursively();
    EXPECT_TRUE (runUntil ([&] { return Leftovers::childProcessCount() == 0; }));
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
}

INSTANTIATE_TEST_SUITE_P (
    Deliverables, DebuggerWindowTest,
    testing::Values (Road{ IPlugin::Effect, "Tuvane", "        const float delay = time * sampleRate;", "delay", "",
                           "if (mix > 0.9f) ", "        const float delay = time * sampleRate;",
                           "        *static_cast<volatile int*> (nullptr) = 1;\n" },
                     Road{ IPlugin::Synth, "Orvane",
                           "            const float bend = synth.brightness * shine() * sin "
                           "(modulator += frequency);",
                           "frequency", "69", "if (synth.volume > 0.9f) ", "    struct Note : public Voice<MySynth>",
                           "    void process (signal&, signal&) override\n    {\n"
                           "        *static_cast<volatile int*> (nullptr) = 1;\n    }\n\n" }),
    [] (const auto& info) { return std::string (info.param.bundle); });
} // namespace
