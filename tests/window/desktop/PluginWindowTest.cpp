#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace Desktop;

/** A processor of the effect build beside a temporary bundle, with the seven-control mini plugin
    built by the real compiler into the folder that holds the bundle. */
class PluginWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("window");
        folder.createDirectory();
        auto bundle = folder.getChildFile ("Tuvane.vst3");
        bundle.createDirectory();
        PluginBundle::useBundleAt (bundle);

        juce::ChildProcess compiler;
        ASSERT_TRUE (compiler.start (
            juce::StringArray{ "clang++", "-shared", "-fPIC", "-O1", "-std=c++17", "-Wl,-Bsymbolic",
                               "-I" VEMO_SOURCE_DIR, VEMO_SOURCE_DIR "/tests/window/fixtures/SevenControls.cpp", "-o",
                               folder.getChildFile ("SevenControls.dylib").getFullPathName() }));
        const auto output = compiler.readAllProcessOutput();
        ASSERT_EQ (compiler.getExitCode(), 0u) << output;

        processor = makeProcessor();
    }

    void TearDown() override
    {
        frame = nullptr;
        processor = nullptr;
        PluginBundle::useBundleAt ({});
        folder.deleteRecursively();
    }

    std::unique_ptr<PluginAudioProcessor> makeProcessor()
    {
        auto p = std::make_unique<PluginAudioProcessor> (IPlugin::Effect);
        HostParameter::addAllTo (*p);
        p->setEditorFactory (PluginAudioProcessorEditor::create);
        p->prepareToPlay (48000.0, 64);
        p->pluginName = "SevenControls";
        return p;
    }

    /** Opens the window in a host frame and waits for it to show the mini plugin's controls. */
    PluginAudioProcessorEditor& open()
    {
        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded());
        auto& editor = *dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        EXPECT_TRUE (runUntil ([&] { return editor.getControls().size() == 7 && editor.hasStarted(); }));
        // The first tick sizes the window; the tall panel needs room for its transport row.
        editor.setSize (400, 310);
        EXPECT_TRUE (runUntil ([&] { return frame->isOnDesktop() && frame->getPeer() != nullptr; }));
        return editor;
    }

    void close()
    {
        frame = nullptr;
        EXPECT_EQ (processor->getActiveEditor(), nullptr);
    }

    /** One block through the processor: the left channel holds what each control last told the
        mini plugin, the right the number of control calls. */
    juce::AudioBuffer<float> block()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        return buffer;
    }

    float received (int control) { return block().getSample (0, control); }

    float hostValue (int control)
    {
        auto* p = dynamic_cast<HostParameter*> (processor->getParameters()[control]);
        return p->toControl (p->getValue());
    }

    juce::Component& control (PluginAudioProcessorEditor& e, int index) { return *e.getControls().component (index); }

    juce::File folder;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
};

/** Records what the host hears of each parameter. */
struct HostEar : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        last[index] = value;
        ++changes[index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::map<int, float> last;
    std::map<int, int> changes;
};

enum Control
{
    gain,
    kick,
    hold,
    mix,
    shape,
    level,
    bend
};

TEST_F (PluginWindowTest, MouseInputOnEachControlReachesTheHostAndTheMiniPlugin)
{
    auto& editor = open();
    HostEar ear;
    processor->addListener (&ear);
    auto& controls = editor.getControls();

    // Dial: a drag turns it away from its initial value.
    auto* dial = dynamic_cast<juce::Slider*> (controls.component (gain));
    const auto dialCentre = dial->getLocalBounds().getCentre() - juce::Point<int> (0, 10);
    drag (*dial, dialCentre, dialCentre - juce::Point<int> (0, 40));
    ASSERT_TRUE (runUntil ([&] { return dial->getValue() != 5.0; }));
    EXPECT_NEAR (received (gain), (float) dial->getValue(), 1e-4);
    EXPECT_NEAR (hostValue (gain), (float) dial->getValue(), 1e-3);
    EXPECT_GT (ear.changes[gain], 0);

    SCOPED_TRACE ("Momentary button");
    // Momentary button: 1 while held, 0 once let go, and the host hears nothing of it.
    auto& kickButton = control (editor, kick);
    SeenEvents onKick (kickButton);
    moveTo (kickButton, kickButton.getLocalBounds().getCentre(), onKick);
    press (onKick);
    ASSERT_TRUE (runUntil ([&] { return received (kick) == 1.0f; }));
    release (onKick);
    ASSERT_TRUE (runUntil ([&] { return received (kick) == 0.0f; }));
    EXPECT_EQ (ear.changes[kick], 0);

    SCOPED_TRACE ("Toggle");
    // Toggle: a click switches it on, for the host and the mini plugin.
    click (control (editor, hold));
    ASSERT_TRUE (runUntil ([&] { return received (hold) == 1.0f; }));
    EXPECT_EQ (hostValue (hold), 1.0f);

    SCOPED_TRACE ("Slider");
    // Slider: automatically placed, so a vertical bar; dragged upwards it rises. (A click on its
    // number edits the text instead.)
    auto& mixBar = control (editor, mix);
    drag (mixBar, mixBar.getLocalBounds().getCentre(), { mixBar.getWidth() / 2, -30 });
    ASSERT_TRUE (runUntil ([&] { return received (mix) > 0.7f; }))
        << "the bar shows " << dynamic_cast<juce::Slider&> (mixBar).getValue();
    EXPECT_NEAR (hostValue (mix), received (mix), 1e-3);

    SCOPED_TRACE ("Menu");
    // Menu: its list opens under the pointer; the last option is chosen.
    auto* menu = dynamic_cast<juce::ComboBox*> (controls.component (shape));
    click (*menu);
    ASSERT_TRUE (runUntil ([&] { return menu->isPopupActive(); }));
    juce::Component* list = nullptr;
    ASSERT_TRUE (runUntil (
        [&]
        {
            // The newest window on the desktop that is neither the frame nor a tooltip, which
            // can come up while the pointer rests on the box.
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0 && list == nullptr;)
                if (auto* c = juce::Desktop::getInstance().getComponent (i);
                    c != frame.get() && c->isShowing() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr)
                    list = c;
            return list != nullptr;
        }));
    // A menu takes no release in its first 250 ms, so that the click that opened it chooses nothing.
    const auto opened = juce::Time::getMillisecondCounter();
    runUntil ([&] { return juce::Time::getMillisecondCounter() > opened + 300; });
    SeenEvents onList (*list);
    moveTo (*list, { list->getWidth() / 2, list->getHeight() - 12 }, onList);
    press (onList);
    release (onList);
    ASSERT_TRUE (runUntil ([&] { return received (shape) == 2.0f; }))
        << "the menu is " << (menu->isPopupActive() ? "open" : "closed") << ", its choice " << menu->getSelectedId();
    EXPECT_EQ (hostValue (shape), 2.0f);
    EXPECT_EQ (menu->getSelectedId(), 3);

    SCOPED_TRACE ("Meter");
    // Meter: the user cannot move it. It is disabled and sees no press of its own; the toggle's
    // click after it shows that its click was handled.
    auto onMeter = at (control (editor, level));
    onMeter.addArray ({ "click", "1" });
    xdotool (onMeter);
    click (control (editor, hold));
    ASSERT_TRUE (runUntil ([&] { return received (hold) == 0.0f; }));
    EXPECT_EQ (received (level), -1.0f);

    SCOPED_TRACE ("Wheel");
    // Wheel: turned and let go, it springs back to its rest value, which the mini plugin hears last.
    auto* wheel = dynamic_cast<juce::Slider*> (controls.component (bend));
    const auto bendCentre = wheel->getLocalBounds().getCentre();
    drag (*wheel, bendCentre, bendCentre - juce::Point<int> (0, 40));
    // The spring back is passed on asynchronously, after the wheel already shows it.
    ASSERT_TRUE (runUntil ([&] { return ear.changes[bend] >= 2 && received (bend) == 8192.0f; }));
    EXPECT_EQ (wheel->getValue(), 8192.0);
    EXPECT_EQ (hostValue (bend), 8192.0f);

    processor->removeListener (&ear);
}
} // namespace

namespace
{
TEST_F (PluginWindowTest, HostAutomationMovesEachControl)
{
    auto& editor = open();
    auto& controls = editor.getControls();
    // Out of the way: a toggle under the pointer sends its value again on every hover change.
    xdotool ({ "mousemove", "--sync", "0", "0" });
    const float callsBefore = block().getSample (1, 0);
    const auto automate = [&] (int control, float value)
    {
        auto* p = dynamic_cast<HostParameter*> (processor->getParameters()[control]);
        p->setValue (p->toNormalised (value));
    };

    automate (gain, 7.5f);
    automate (hold, 1.0f);
    automate (mix, 0.25f);
    automate (shape, 1.0f);
    automate (level, 0.8f);
    automate (bend, 12000.0f);

    auto* dial = dynamic_cast<juce::Slider*> (controls.component (gain));
    auto* toggle = dynamic_cast<juce::Button*> (controls.component (hold));
    auto* slider = dynamic_cast<juce::Slider*> (controls.component (mix));
    auto* menu = dynamic_cast<juce::ComboBox*> (controls.component (shape));
    auto* meter = dynamic_cast<juce::Slider*> (controls.component (level));
    auto* wheel = dynamic_cast<juce::Slider*> (controls.component (bend));
    ASSERT_TRUE (runUntil (
        [&]
        {
            return std::abs (dial->getValue() - 7.5) < 1e-3 && toggle->getToggleState()
                   && std::abs (slider->getValue() - 0.25) < 1e-3 && menu->getSelectedId() == 2
                   && std::abs (meter->getValue() - 0.8) < 1e-3 && std::abs (wheel->getValue() - 12000.0) < 0.5;
        }));

    // Only the toggle passes the host's value on to the mini plugin, once; the others are shown quietly.
    const auto after = block();
    EXPECT_EQ (after.getSample (0, hold), 1.0f);
    EXPECT_EQ (after.getSample (1, 0), callsBefore + 1.0f);
    for (int c : { gain, mix, shape, level, bend })
        EXPECT_EQ (after.getSample (0, c), -1.0f) << c;
}

TEST_F (PluginWindowTest, AHeldMomentaryButtonSendsOnePressAndOneReleaseWhereverThePointerGoes)
{
    auto& editor = open();
    auto& kickButton = control (editor, kick);
    const float callsBefore = block().getSample (1, 0);
    const auto centre = kickButton.getLocalBounds().getCentre();

    // Held, dragged off the button (down into the empty grid below it) and back, then let go.
    SeenEvents onKick (kickButton);
    moveTo (kickButton, centre, onKick);
    press (onKick);
    ASSERT_TRUE (runUntil ([&] { return received (kick) == 1.0f; }));
    moveTo (kickButton, centre + juce::Point<int> (0, 60), onKick);
    const int tick = editor.getTickCount();
    EXPECT_TRUE (runUntil ([&] { return editor.getTickCount() > tick; })) << "a tick while the pointer is off";
    moveTo (kickButton, centre, onKick);
    release (onKick);
    ASSERT_TRUE (runUntil ([&] { return received (kick) == 0.0f; }));

    // Let go off the button, too: that is a release as well.
    press (onKick);
    ASSERT_TRUE (runUntil ([&] { return received (kick) == 1.0f; }));
    moveTo (kickButton, centre + juce::Point<int> (0, 60), onKick);
    release (onKick);
    ASSERT_TRUE (runUntil ([&] { return received (kick) == 0.0f; }));

    // Nothing comes after: a few ticks later there were two presses and two releases, no more.
    const int settled = editor.getTickCount();
    EXPECT_TRUE (runUntil ([&] { return editor.getTickCount() >= settled + 4; }));
    EXPECT_EQ (block().getSample (1, 0), callsBefore + 4.0f);
    EXPECT_EQ (received (kick), 0.0f);
}

TEST_F (PluginWindowTest, AWheelShowsTheHostsValuesAgainAfterEveryRelease)
{
    auto& editor = open();
    auto* wheel = dynamic_cast<juce::Slider*> (editor.getControls().component (bend));
    auto* bendParameter = dynamic_cast<HostParameter*> (processor->getParameters()[bend]);
    const auto automate = [&] (float value) { bendParameter->setValue (bendParameter->toNormalised (value)); };
    xdotool ({ "mousemove", "--sync", "0", "0" });

    // A click at its rest value changes nothing, so there is nothing to pass on; the wheel then
    // shows what the host sets.
    click (*wheel);
    automate (12000.0f);
    EXPECT_TRUE (runUntil ([&] { return std::abs (wheel->getValue() - 12000.0) < 0.5; }))
        << "the wheel shows " << wheel->getValue();

    // A click away from it springs back: the mini plugin and the host hear the rest value, and the
    // wheel goes on following the host. (Elsewhere on the wheel, so that it is no double-click.)
    click (*wheel, wheel->getLocalBounds().getCentre() + juce::Point<int> (0, 20));
    EXPECT_TRUE (runUntil ([&] { return received (bend) == 8192.0f && hostValue (bend) == 8192.0f; }));
    automate (3000.0f);
    EXPECT_TRUE (runUntil ([&] { return std::abs (wheel->getValue() - 3000.0) < 0.5; }))
        << "the wheel shows " << wheel->getValue();
}

TEST_F (PluginWindowTest, ValuesSurviveReopeningAndARestoredState)
{
    {
        auto& editor = open();
        auto* dial = dynamic_cast<juce::Slider*> (editor.getControls().component (gain));
        auto* menu = dynamic_cast<juce::ComboBox*> (editor.getControls().component (shape));
        dial->setValue (3.25, juce::sendNotificationSync);
        menu->setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (received (gain), 3.25f);
    }
    close();

    const auto shows = [&] (PluginAudioProcessorEditor& editor)
    {
        auto* dial = dynamic_cast<juce::Slider*> (editor.getControls().component (gain));
        auto* menu = dynamic_cast<juce::ComboBox*> (editor.getControls().component (shape));
        return runUntil ([&] { return dial->getValue() == 3.25 && menu->getSelectedId() == 3; });
    };

    EXPECT_TRUE (shows (open()));

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    close();

    processor = makeProcessor();
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (shows (open()));
}

TEST_F (PluginWindowTest, AnUntouchedWindowNeverMakesABlockPassUnprocessed)
{
    auto& editor = open();
    std::atomic<bool> stop{ false };
    std::atomic<int> blocks{ 0 }, skipped{ 0 };

    // A block that found the plug-in lock taken passes its silent input through; the mini plugin
    // would have written -1 for the meter, which nothing sends to it.
    std::thread audio (
        [&]
        {
            while (!stop)
            {
                if (block().getSample (0, level) != -1.0f)
                    ++skipped;
                ++blocks;
            }
        });

    const int start = editor.getTickCount();
    EXPECT_TRUE (runUntil ([&] { return editor.getTickCount() >= start + 20; }));
    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 20);
    EXPECT_EQ (skipped.load(), 0);
}

TEST_F (PluginWindowTest, NoBlockWaitsWhileTheWindowIsMade)
{
    // Blocks run back to back on a render thread. Each is counted in the phase it started in, or
    // as made during the opening when the opening started or ended while it ran.
    enum Phase
    {
        before,
        opening,
        after
    };
    std::atomic<int> phase{ before };
    std::atomic<double> longest[3] = { { 0.0 }, { 0.0 }, { 0.0 } };
    std::atomic<long> blocks[3] = { { 0 }, { 0 }, { 0 } };
    std::atomic<bool> stop{ false };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            while (!stop)
            {
                const int first = phase.load();
                const double start = juce::Time::getMillisecondCounterHiRes();
                buffer.clear();
                processor->processBlock (buffer, midi);
                midi.clear();
                const double took = juce::Time::getMillisecondCounterHiRes() - start;
                const int last = phase.load();
                const int counted = first == last ? first : opening;
                if (took > longest[counted].load())
                    longest[counted] = took;
                ++blocks[counted];
            }
        });
    while (blocks[before].load() < 1000)
        std::this_thread::yield();

    phase = opening;
    const double start = juce::Time::getMillisecondCounterHiRes();
    auto* made = processor->createEditorIfNeeded();
    const double making = juce::Time::getMillisecondCounterHiRes() - start;
    phase = after;
    // The block that ran while the window was being made has ended, however long it took.
    while (blocks[after].load() < 1)
        std::this_thread::yield();

    // With the window up and loading its mini plugin, the audio goes on.
    frame = std::make_unique<HostFrame> (made);
    auto& editor = *dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
    EXPECT_TRUE (runUntil ([&] { return editor.getControls().size() == 7 && editor.hasStarted(); }));
    stop = true;
    audio.join();

    std::printf ("making the window took %.1f ms; the longest block took %.3f ms before, %.3f ms meanwhile "
                 "(%ld blocks) and %.3f ms after\n",
                 making, longest[before].load(), longest[opening].load(), blocks[opening].load(),
                 longest[after].load());
    EXPECT_GT (blocks[opening].load(), 0);
    // A block that waited for the window would take about as long as making it.
    EXPECT_LT (longest[opening].load(), making / 2) << "a block waited for the window to be made";
}

TEST_F (PluginWindowTest, OpeningAndClosingWhileAudioRunsLosesNothing)
{
    {
        auto& editor = open();
        dynamic_cast<juce::Slider*> (editor.getControls().component (gain))->setValue (8.0, juce::sendNotificationSync);
    }
    close();

    std::atomic<bool> stop{ false };
    std::atomic<int> blocks{ 0 };
    std::thread audio (
        [&]
        {
            while (!stop)
            {
                block();
                ++blocks;
            }
        });

    for (int cycle = 0; cycle < 25; ++cycle)
    {
        auto& editor = open();
        auto* dial = dynamic_cast<juce::Slider*> (editor.getControls().component (gain));
        ASSERT_TRUE (runUntil ([&] { return dial->getValue() == 8.0; })) << "cycle " << cycle;
        close();
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (processor->getError(), Library::none);
}

TEST_F (PluginWindowTest, HostileControlRecordsNeitherCrashNorHang)
{
    auto& editor = open();
    auto table = std::make_unique<MiniPlugin::Parameters>();
    std::memset (table.get(), 0, sizeof (MiniPlugin::Parameters));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Bad
    {
        int type;
        float min, max, initial;
        int optionCount;
        const char* name;
    };
    const Bad bad[] = {
        { MiniPlugin::Dial, 1.0f, 1.0f, 1.0f, 0, "empty" },
        { MiniPlugin::Slider, 5.0f, -5.0f, 0.0f, 0, "reversed" },
        { MiniPlugin::Wheel, nan, nan, nan, 0, "\xff\xfe" },
        { MiniPlugin::Meter, -inf, inf, 0.0f, 0, "\xc0\xaf" },
        { MiniPlugin::Menu, 0.0f, 1.0f, 0.0f, 100000, "menu" },
        { MiniPlugin::Menu, 0.0f, 1.0f, 0.0f, -7, "negative" },
        { MiniPlugin::Menu, 0.0f, 1.0f, 0.0f, 2, "blank options" },
        { MiniPlugin::Dial, 1e30f, 3e38f, 0.0f, 0, "huge" },
    };
    int n = 0;
    for (const auto& b : bad)
    {
        auto& c = table->controls[n++];
        c.type = b.type;
        c.min = b.min;
        c.max = b.max;
        c.initial = c.value = b.initial;
        c.optionCount = b.optionCount;
        std::strncpy (c.name, b.name, sizeof (c.name));
        c.x = c.y = c.width = c.height = -1;
    }
    // A name that fills its field without an end byte.
    std::memset (table->controls[0].name, 'A', sizeof (table->controls[0].name));
    table->controls[2].value = nan;
    table->count = n;

    editor.setParameters (table.get());
    const int start = editor.getTickCount();
    EXPECT_TRUE (runUntil ([&] { return editor.getTickCount() >= start + 3; }));
    EXPECT_EQ (editor.getControls().size(), n);
    EXPECT_EQ (editor.getControls().spec (0).name, juce::String::repeatedString ("A", MiniPlugin::nameLength));

    // A table that claims more records than it can hold is cut to its size.
    table->count = 1 << 30;
    editor.setParameters (table.get());
    EXPECT_EQ (editor.getControls().size(), MiniPlugin::maxControls);
    EXPECT_TRUE (runUntil ([&] { return editor.getTickCount() >= start + 5; }));
    editor.setParameters (nullptr);
}

TEST_F (PluginWindowTest, OnlyOnePngFileMayBeDropped)
{
    auto& editor = open();
    const struct
    {
        juce::StringArray files;
        bool taken;
    } cases[] = {
        { { "/tmp/back.png" }, true },
        { { "/tmp/back.PNG" }, false },
        { { "/tmp/back.jpg" }, false },
        { { "/tmp/a.png", "/tmp/b.png" }, false },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (editor.isInterestedInFileDrag (c.files), c.taken) << c.files.joinIntoString (" ");
}

TEST_F (PluginWindowTest, TheRenderThreadFeedsTheVisibleScope)
{
    auto& editor = open();
    // Wide enough for the tabs to lie inside the window, so the feed is on.
    editor.setSize (640, 310);
    ASSERT_TRUE (runUntil ([&] { return (editor.getDisplayFlags() & 1) != 0; }));
    editor.getTabs().setCurrentTabIndex (0);
    auto* scope = editor.getDisplays().oscilloscope;
    ASSERT_TRUE (runUntil ([&] { return scope->isShowing() && scope->getFrontImage().isValid(); }));

    const auto drawsSomething = [&]
    {
        const auto& image = scope->getFrontImage();
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                if (image.getPixelAt (x, y).getBrightness() > 0.2f)
                    return true;
        return false;
    };
    EXPECT_FALSE (drawsSomething());

    // The mini plugin's output is far from silent: its left channel holds -1 for every control
    // that has heard nothing.
    std::atomic<bool> stop{ false };
    std::thread audio (
        [&]
        {
            while (!stop)
                block();
        });
    EXPECT_TRUE (runUntil (drawsSomething));
    stop = true;
    audio.join();
}
} // namespace
