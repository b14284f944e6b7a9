#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "studio/debugger/Debugger.h"
#include "studio/pane/Component.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/studio/debugger/Leftovers.h"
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
};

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

    /** The host's audio thread: blocks at a steady pace, a note held down for the synth. */
    void render()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        while (!stopAudio)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (!noteOn && GetParam().type == IPlugin::Synth)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
                noteOn = true;
            }
            processor->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    PluginAudioProcessorEditor& open()
    {
        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded(), juce::Point<int> (0, 0));
        auto& editor = *dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        EXPECT_TRUE (runUntil ([&] { return editor.hasStarted() && frame->getPeer() != nullptr; }));
        return editor;
    }

    juce::Rectangle<int> onScreen (juce::Component& c) { return c.getScreenBounds(); }

    /** Where the gutter of the editor shows the line, on the screen. */
    juce::Point<int> gutterAt (Code::Editor& editor, int line)
    {
        auto* gutter = findChild<Code::Editor::GutterComponent> (editor);
        EXPECT_NE (gutter, nullptr);
        const int h = editor.getLineHeight();
        const int y = (line - 1 - editor.getFirstLineOnScreen()) * h + h / 2;
        return gutter->getScreenPosition() + juce::Point<int> (gutter->getWidth() / 2, y);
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

    /** With VEMO_SNAPSHOT_DIR set, keeps a picture of the window there, to look at. */
    void snapshot (juce::Component& window, const juce::String& name)
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {});
        if (dir.isEmpty())
            return;
        juce::FileOutputStream out (juce::File (dir).getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (window.createComponentSnapshot (window.getLocalBounds()), out);
    }

    juce::File folder;
    juce::String previousHome;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
    std::thread audio;
    std::atomic<bool> stopAudio{ false }, noteOn{ false };
    std::atomic<int> blocks{ 0 };
};

TEST_P (DebuggerWindowTest, AGutterClickAndCtrlDStopShowResumeAndCloseWhilePausedLeavesNothing)
{
    auto& window = open();
    window.setSize (640, 360);
    snapshot (window, juce::String ("debugger-opened-") + GetParam().bundle + ".png");
    ASSERT_TRUE (runUntil ([&] { return window.getEditButton().isShowing(); }));
    click (onScreen (window.getEditButton()).getCentre());
    auto* pane = findChild<Code::Component> (window.getStudio());
    ASSERT_NE (pane, nullptr);
    ASSERT_TRUE (runUntil ([&] { return pane->isShowing() && pane->getEditors().size() > 0; }));
    auto& editor = *pane->getEditors()[0];
    const int line =
        1 + juce::StringArray::fromLines (editor.getDocument().getAllContent()).indexOf (GetParam().breakpointText);
    ASSERT_GT (line, 0);
    editor.scrollToLine (juce::jmax (0, line - 5));

    // Ctrl+D in the editor builds for debugging and starts the debugger; the click marks the line.
    click (onScreen (editor).getCentre());
    xdotool ({ "key", "ctrl+d" });
    ASSERT_TRUE (runUntil (
        [&]
        {
            auto* d = pane->getDebugger();
            return d != nullptr && d->getState() != nullptr && d->getTask() == 3
                   && (d->getState()->getFlags() & Flag::initialising) == 0;
        }))
        << pane->getConsole().getView().getText();
    auto& debugger = *pane->getDebugger();
    auto& state = *debugger.getState();
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << "the names go as soon as both sides hold the state";

    const auto paused = [&]
    {
        return (state.getFlags() & Flag::paused) != 0 && editor.getLocation().line == line
               && variablesShow (editor, GetParam().local);
    };
    // The console's tab came to the front with the debugger; the source's tab goes back to it.
    click (onScreen (*pane->getTabs().getTabbedButtonBar().getTabButton (0)).getCentre());
    ASSERT_TRUE (runUntil ([&] { return editor.isShowing(); }));
    editor.scrollToLine (juce::jmax (0, line - 5));
    click (gutterAt (editor, line));
    const bool pausedThere = runUntil (paused);
    snapshot (window, juce::String ("debugger-paused-") + GetParam().bundle + ".png");
    ASSERT_TRUE (pausedThere) << "flags " << state.getFlags() << ", at line " << editor.getLocation().line << " of "
                              << line << "\n"
                              << pane->getConsole().getView().getText();
    EXPECT_TRUE (pane->getButton ("Resume").isShowing());

    // While paused the window lives: a dial turns and the ticks go on.
    const int ticks = window.getTickCount();
    if (window.getControls().size() > 0)
    {
        const auto dial = onScreen (*window.getControls().component (0)).getCentre();
        drag (dial, dial - juce::Point<int> (0, 30));
    }
    EXPECT_TRUE (runUntil ([&] { return window.getTickCount() > ticks + 2; }));

    // Resume goes on to the next call, which stops on the same line again.
    const auto stops = [&] { return pane->getConsole().getView().getText().removeCharacters ("\r"); };
    const auto countStops = [&]
    {
        int n = 0;
        for (auto& l : juce::StringArray::fromLines (stops()))
            n += l.contains ("stop reason = breakpoint") ? 1 : 0;
        return n;
    };
    const int stopsSoFar = countStops();
    click (onScreen (pane->getButton ("Resume")).getCentre());
    ASSERT_TRUE (runUntil ([&] { return countStops() > stopsSoFar && paused(); }));

    // Removed while paused, the breakpoint stops nothing more: blocks go through the debug host.
    click (gutterAt (editor, line));
    click (onScreen (pane->getButton ("Resume")).getCentre());
    ASSERT_TRUE (runUntil ([&] { return (state.getFlags() & Flag::stopped) == 0; }));
    const int running = blocks;
    ASSERT_TRUE (runUntil ([&] { return blocks > running + 200; }));
    EXPECT_EQ (state.getFlags() & (Flag::stopped | Flag::timedOut), 0);
    EXPECT_FALSE (pane->getButton ("Resume").isShowing());

    // Added while running, it stops again; then the window closes while paused.
    click (gutterAt (editor, line));
    ASSERT_TRUE (runUntil (paused)) << pane->getConsole().getView().getText();
    frame = nullptr;
    EXPECT_TRUE (runUntil ([&] { return Leftovers::childProcessCount() == 0; }));
    EXPECT_TRUE (Leftovers::sharedNames().isEmpty()) << Leftovers::sharedNames().joinIntoString (", ");
    const int afterClose = blocks;
    EXPECT_TRUE (runUntil ([&] { return blocks > afterClose + 20; })) << "the host's audio goes on";
}

INSTANTIATE_TEST_SUITE_P (Deliverables, DebuggerWindowTest,
                          testing::Values (Road{ IPlugin::Effect, "Tuvane",
                                                 "        const float delay = time * sampleRate;", "delay" }),
                          [] (const auto& info) { return std::string (info.param.bundle); });
} // namespace
