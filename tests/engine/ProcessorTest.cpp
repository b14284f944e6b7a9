#include "engine/Orvane.h"
#include "engine/PluginAudioProcessor.h"
#include "engine/SimpleSound.h"
#include "tests/engine/MiniPluginFolder.h"
#include "tests/support/AllocationCounter.h"
#include "vorla/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <future>
#include <thread>

namespace
{
/** The window as far as the processor sees it. */
struct Window : juce::AudioProcessorEditor, ProcessorWatcher
{
    explicit Window (PluginAudioProcessor& p)
        : AudioProcessorEditor (p)
    {
    }
    void setParameters (MiniPlugin::Parameters* table) override { shownTable = table; }
    int getDisplayFlags() const override { return 0; }
    void showSamples (const juce::AudioBuffer<float>&, const float*, int, double) override {}
    void showGraph (vorla::Graph&) override { ++graphsShown; }
    void showConsoleText (const char* text) override { console.add (text); }
    void setPlaybackState (bool) override {}
    void aboutToClose() override { ++closings; }

    MiniPlugin::Parameters* shownTable = nullptr;
    juce::StringArray console;
    int closings = 0;
    int graphsShown = 0;
};

struct EffectProcessor
{
    EffectProcessor()
    {
        plugins.install ("BareEffect", "MyEffect");
        processor = std::make_unique<PluginAudioProcessor> (IPlugin::Effect);
        processor->setEditorFactory ([] (PluginAudioProcessor& p) { return new Window (p); });
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return state;
    }

    std::unique_ptr<juce::XmlElement> saved()
    {
        return juce::AudioProcessor::getXmlFromBinary (save().getData(), (int) save().getSize());
    }

    void restore (const juce::XmlElement& xml)
    {
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (xml, state);
        processor->setStateInformation (state.getData(), (int) state.getSize());
    }

    /** Opens the window, which loads the processor's current mini plugin, as the window does. */
    Window* open()
    {
        auto* window = dynamic_cast<Window*> (processor->createEditorIfNeeded());
        processor->loadMiniPlugin (processor->pluginName.toRawUTF8(), true);
        return window;
    }

    void close (Window* window)
    {
        processor->editorClosing (window);
        delete window;
    }

    MiniPluginFolder plugins;
    std::unique_ptr<PluginAudioProcessor> processor;
};

/** A load of the mini plugin "Slow", whose creation waits at a gate, on a thread of its own: the
    plug-in lock stays held between start() and finish(). */
struct SlowLoad
{
    explicit SlowLoad (EffectProcessor& f)
        : fx (f)
    {
        fx.plugins.install ("EffectCreateWaits", "Slow");
        gate.createDirectory();
        setenv ("VEMO_FIXTURE_GATE", gate.getFullPathName().toRawUTF8(), 1);
    }

    void start()
    {
        loader = std::thread ([this] { fx.processor->loadMiniPlugin ("Slow", true); });
        while (!gate.getChildFile ("entered").exists())
            std::this_thread::yield();
    }

    void finish()
    {
        gate.getChildFile ("release").create();
        loader.join();
    }

    EffectProcessor& fx;
    const juce::File gate = fx.plugins.folder.getChildFile ("gate");
    std::thread loader;
};

TEST (ProcessorStateTest, StoresControlsByKeyAndNoNameCanTakeTheStatesOwnAttributes)
{
    EffectProcessor fx;
    fx.processor->setParameter (0, 1.25f);
    auto xml = fx.saved();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("MYPLUGINSETTINGS"));
    EXPECT_EQ (xml->getStringAttribute ("plugin"), "MyEffect");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("GaindB"), 1.25);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("Cutoff"), 440.0);
    // "ui Width" has the key of the window's width, which wins; " ( ) " has no key at all.
    EXPECT_EQ (xml->getIntAttribute ("uiWidth"), fx.processor->uiWidth);
    EXPECT_EQ (xml->getNumAttributes(), 5);

    // Restoring: values by key, clamped; the width from the state; a missing name empties it.
    xml->setAttribute ("GaindB", 7.0);
    xml->setAttribute ("uiWidth", 640);
    xml->removeAttribute ("plugin");
    fx.processor->setParameter (2, 6.0f);
    fx.restore (*xml);
    EXPECT_EQ (fx.processor->getParameter (0), 2.0f);
    EXPECT_EQ (fx.processor->getParameter (2), 6.0f);
    EXPECT_EQ (fx.processor->uiWidth, 640);
    EXPECT_EQ (fx.processor->pluginName, "");

    // Other data, or another tag, changes nothing.
    fx.processor->setStateInformation ("nonsense", 8);
    juce::XmlElement other ("OTHER");
    other.setAttribute ("uiWidth", 10);
    fx.restore (other);
    EXPECT_EQ (fx.processor->uiWidth, 640);
}

TEST (ProcessorStateTest, ValuesSurviveTheWindowClosingAndComeBackWhenItOpens)
{
    EffectProcessor fx;
    juce::XmlElement state ("MYPLUGINSETTINGS");
    state.setAttribute ("plugin", "MyEffect");
    state.setAttribute ("GaindB", 1.5);
    state.setAttribute ("Cutoff", 1000.0);
    fx.restore (state);

    auto* window = fx.open();
    ASSERT_NE (window, nullptr) << "no window opened, so none can close";
    EXPECT_EQ (fx.processor->getParameter (0), 1.5f);
    EXPECT_EQ (fx.processor->getParameter (1), 1000.0f);
    fx.processor->setParameter (1, 2000.0f);
    fx.close (window);
    EXPECT_FALSE (fx.processor->getLibrary()->isOpen());

    // Saved with the window closed, the state still holds the last values.
    auto xml = fx.saved();
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("GaindB"), 1.5);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("Cutoff"), 2000.0);

    // A new instance restores it and gets the values when its window opens.
    EffectProcessor again;
    again.processor->unloadMiniPlugin();
    again.restore (*xml);
    auto* second = again.open();
    EXPECT_EQ (again.processor->getParameter (0), 1.5f);
    EXPECT_EQ (again.processor->getParameter (1), 2000.0f);
    again.close (second);
}

struct PlaybackWindow : Window
{
    using Window::Window;
    void setPlaybackState (bool playing) override { states.add (playing); }
    juce::Array<bool> states;
};

juce::AudioBuffer<float> constantBlock (float value, int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, frames);
    return buffer;
}

TEST (ProcessorBlockTest, TheExampleAudioJoinsTheEffectsInputOrIsHeardAloneWhenBypassed)
{
    EffectProcessor fx;
    ASSERT_TRUE (fx.plugins.writeExampleAudio ("constant.wav", 0.25f, 48000));
    auto& p = *fx.processor;
    p.setRateAndBufferSizeDetails (48000.0, 32);
    p.prepareToPlay (48000.0, 32);
    p.setParameter (0, 2.0f); // the mini plugin doubles its input
    juce::MidiBuffer midi;

    // Not playing: the mini plugin hears the host's input alone.
    auto buffer = constantBlock (0.125f, 32);
    p.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 7), 0.25f);

    ASSERT_TRUE (p.player.loadResource ("constant.wav"));
    p.player.transportSource.start();
    buffer = constantBlock (0.125f, 32);
    p.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 7), 0.75f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 31), 0.75f);

    // Bypassed, the output is the example audio itself, without the host's input.
    p.suspended = true;
    buffer = constantBlock (0.125f, 32);
    p.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 7), 0.25f);
}

TEST (ProcessorBlockTest, TheWindowHearsWhenTheExampleAudioStarts)
{
    EffectProcessor fx;
    ASSERT_TRUE (fx.plugins.writeExampleAudio ("constant.wav", 0.25f, 4800));
    auto& p = *fx.processor;
    auto* window = new PlaybackWindow (p);
    fx.processor->setEditorFactory ([window] (PluginAudioProcessor&) { return window; });
    p.createEditor();
    ASSERT_TRUE (p.player.loadResource ("constant.wav"));
    p.player.transportSource.start();
    p.player.transportSource.dispatchPendingMessages();
    EXPECT_EQ (window->states, juce::Array<bool> ({ true }));
    p.editorClosing (window);
    delete window;
}

TEST (ProcessorBlockTest, AMeasurementPlaysAUnitImpulseIntoTheEffectAndIsHeardQuieter)
{
    EffectProcessor fx;
    auto& p = *fx.processor;
    p.setRateAndBufferSizeDetails (48000.0, 32);
    p.prepareToPlay (48000.0, 32);
    p.setParameter (0, 2.0f);
    const auto file = fx.plugins.folder.getChildFile ("impulse.wav");
    ASSERT_TRUE (p.recorder.startRecording (file, 48000.0));
    ASSERT_TRUE (p.recorder.requestImpulseResponse());

    juce::MidiBuffer midi;
    auto buffer = constantBlock (0.125f, 32);
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.recorder.recordState.load(), RecordState::measuring);
    // The mini plugin doubled the host's input with the impulse on its first sample; the listener
    // hears the measurement 20 dB down.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.225f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 0), 0.225f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1), 0.025f);
    p.recorder.stopRecording();
}

TEST (ProcessorBlockTest, ConsoleTextIsBoundedAndTakenOnce)
{
    EffectProcessor fx;
    auto* window = fx.open();
    auto console = std::make_unique<vorla::Console>();

    // A length the mini plugin never could have written is cut to the console's capacity.
    std::memset (console->text, 'a', sizeof (console->text));
    console->length = 1 << 30;
    fx.processor->handleDebug (nullptr, console.get());
    ASSERT_EQ (window->console.size(), 1);
    EXPECT_EQ (window->console[0].length(), vorla::Console::capacity);
    EXPECT_EQ (console->length, 0);
    EXPECT_EQ (console->text[0], 0);

    console->length = -5;
    fx.processor->handleDebug (nullptr, console.get());
    EXPECT_EQ (window->console.size(), 1);
    console->length = 0;
    console->write ("hello");
    fx.processor->handleDebug (nullptr, console.get());
    ASSERT_EQ (window->console.size(), 2);
    EXPECT_EQ (window->console[1], "hello");
    fx.close (window);
}

TEST (ProcessorBlockTest, AGraphGoesToThePlotOnlyWithSomethingToShowAndIsMarkedTaken)
{
    EffectProcessor fx;
    auto* window = fx.open();
    struct Case
    {
        const char* what;
        int dirty;
        unsigned count; // of the third series
        bool shown;
    };
    const Case cases[] = {
        { "empty", 0, 0, false },
        { "dirty", 1, 0, true },
        { "points", 0, 3, true },
        { "a count beyond the series' room", 0, 0xffffffffu, true },
    };
    for (const auto& c : cases)
    {
        auto graph = std::make_unique<vorla::Graph>();
        graph->dirty = c.dirty;
        graph->data[2].count = c.count;
        graph->updated = true;
        const int before = window->graphsShown;
        fx.processor->handleDebug (graph.get(), nullptr);
        EXPECT_EQ (window->graphsShown - before, c.shown ? 1 : 0) << c.what;
        EXPECT_EQ (graph->updated, !c.shown) << c.what;
    }
    fx.close (window);
}

TEST (ProcessorBlockTest, TheConsoleIsTakenUnderTheMiniPluginsOwnLock)
{
    EffectProcessor fx;
    fx.plugins.install ("EffectConsole", "Talks");
    fx.processor->pluginName = "Talks";
    auto* window = fx.open();
    ASSERT_TRUE (fx.processor->getLibrary()->isOpen());
    fx.processor->setRateAndBufferSizeDetails (48000.0, 32);
    fx.processor->prepareToPlay (48000.0, 32);

    // The host's own instance of the lock is busy; the mini plugin's is what guards its text.
    auto block = [&]
    {
        juce::AudioBuffer<float> buffer (2, 32);
        buffer.clear();
        juce::MidiBuffer midi;
        fx.processor->processBlock (buffer, midi);
    };
    vorla::Console::_lock.lock();
    auto done = std::async (std::launch::async, block);
    const bool finished = done.wait_for (std::chrono::seconds (60)) == std::future_status::ready;
    vorla::Console::_lock.unlock();
    done.wait();
    EXPECT_TRUE (finished) << "the block waited for the host's own console lock";
    ASSERT_EQ (window->console.size(), 1);
    EXPECT_EQ (window->console[0], "block\n");

    EXPECT_NE (&fx.processor->getLibrary()->getConsoleLock(), &vorla::Console::_lock);
    fx.close (window);
}

/** Counts what it is shown and allocates nothing doing so. */
struct CountingWindow : Window
{
    using Window::Window;
    int getDisplayFlags() const override { return 1 | 2; } // the feed on, the scope's tab current
    void showSamples (const juce::AudioBuffer<float>&, const float* debugAudio, int debugCount, double) override
    {
        if (debugAudio != nullptr && debugCount == 256)
            ++debugFeeds;
    }
    void showConsoleText (const char* text) override
    {
        if (std::strcmp (text, "block\n") == 0)
            ++texts;
    }
    int debugFeeds = 0, texts = 0;
};

TEST (ProcessorBlockTest, HandingDebugAudioAPlotAndConsoleTextToTheWindowAllocatesNothing)
{
    EffectProcessor fx;
    fx.plugins.install ("EffectPlots", "Plots");
    fx.processor->pluginName = "Plots";
    fx.processor->setEditorFactory ([] (PluginAudioProcessor& p) { return new CountingWindow (p); });
    auto* window = dynamic_cast<CountingWindow*> (fx.open());
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (fx.processor->getLibrary()->isOpen());
    fx.processor->setRateAndBufferSizeDetails (48000.0, 256);
    fx.processor->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    fx.processor->processBlock (buffer, midi);
    const int graphs = window->graphsShown, texts = window->texts, feeds = window->debugFeeds;
    long allocations = 0;
    for (int i = 0; i < 50; ++i)
    {
        buffer.clear();
        const AllocationCounter counter;
        fx.processor->processBlock (buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (window->graphsShown - graphs, 50);
    EXPECT_EQ (window->texts - texts, 50);
    EXPECT_EQ (window->debugFeeds - feeds, 50);
    fx.close (window);
}

TEST (ProcessorBlockTest, WhileAMiniPluginLoadsBlocksPassThroughUnchanged)
{
    EffectProcessor fx;
    SlowLoad load (fx);

    fx.processor->setRateAndBufferSizeDetails (48000.0, 64);
    fx.processor->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    auto fill = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (c, i, 0.01f * (float) (i + c));
    };
    fx.processor->setParameter (0, 2.0f);
    fill();
    fx.processor->processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 10), 0.2f); // the mini plugin's gain ran

    load.start();
    fx.processor->suspended = false;
    fill();
    fx.processor->processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (c, i), 0.01f * (float) (i + c));
    load.finish();
    EXPECT_TRUE (fx.processor->getLibrary()->isOpen());
}

TEST (ProcessorBlockTest, AutomationDuringALoadNeverWaitsAndReachesTheMiniPluginWithTheNextBlock)
{
    EffectProcessor fx;
    SlowLoad load (fx);
    fx.processor->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    load.start();

    // Hosts apply automation on their render thread; it must not wait for the lock that the load
    // holds (a failed load holds it behind a message box). Were it to wait, this join would hang.
    float seen = -1.0f;
    std::thread render (
        [&]
        {
            fx.processor->setHostValue (0, 0.25f);
            seen = fx.processor->getHostValue (0);
            fx.processor->processBlock (buffer, midi);
        });
    render.join();
    EXPECT_EQ (seen, 0.25f);

    load.finish();
    EXPECT_EQ (fx.processor->getParameter (0), 1.0f); // the new mini plugin's own initial value
    fx.processor->processBlock (buffer, midi);
    EXPECT_EQ (fx.processor->getParameter (0), 0.25f);
    EXPECT_EQ (fx.processor->getHostValue (0), 0.25f);

    // A value set while the lock is free lands at once, and replaces one that waited.
    fx.processor->setHostValue (0, 0.75f);
    EXPECT_EQ (fx.processor->getParameter (0), 0.75f);
}

TEST (SynthHostTest, WithoutAMiniPluginANotePlaysTheSineAndAddsNothingToTheDebugChannel)
{
    // A library without its create function loads, makes no object and leaves the voices their sine.
    MiniPluginFolder plugins;
    plugins.install ("SynthNoCreate", "MySynth");
    testing::internal::CaptureStdout();
    Orvane synth;
    EXPECT_NE (testing::internal::GetCapturedStdout().find ("Could not load synth (MySynth):"), std::string::npos);
    EXPECT_TRUE (synth.getLibrary().isOpen());
    EXPECT_EQ (synth.getError(), Library::none);
    EXPECT_FALSE (synth.isLoaded());
    synth.addSound (new SimpleSound());
    for (int j = 31; j >= 0; --j)
        synth.addVoice (synth.getVoice (j));
    synth.setSampleRate (48000.0f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 64), 0);
    const float velocity = 64.0f / 127.0f;
    // A first block of two long channels leaves the sine in the voice's memory, where a shorter
    // three-channel block then finds its third channel; the sine never writes it, so it adds silence.
    juce::AudioBuffer<float> first (2, 1024);
    first.clear();
    synth.renderNextBlock (first, midi, 0, 1024);
    midi.clear();
    ASSERT_GT (first.getMagnitude (0, 0, 1024), 0.4f);

    juce::AudioBuffer<float> out (3, 480);
    out.clear();
    synth.renderNextBlock (out, midi, 0, 480);
    EXPECT_EQ (out.getMagnitude (2, 0, 480), 0.0f);
    EXPECT_NEAR (out.getMagnitude (0, 0, 480), velocity, 1.0e-3f);
    for (int i = 0; i < 480; ++i)
        ASSERT_NEAR (out.getSample (1, i), velocity * std::sin (2.0 * M_PI * 440.0 * (1024 + i) / 48000.0), 1.0e-3)
            << i;
}

} // namespace
