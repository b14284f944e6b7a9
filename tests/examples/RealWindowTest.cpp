#include "engine/Tuvane.h"
#include "platform/PluginBundle.h"
#include "studio/plot/GraphChart.h"
#include "tests/examples/RealDisplay.h"
#include "window/PluginAudioProcessorEditor.h"
#include "window/transport/ExampleItems.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** The transport row in the plug-in's own window, on a real processor with the bundle's example
    material and a mini plugin of the tests' own, pressed with the display's real mouse. The test
    plays the host: it runs the processor's blocks on the message thread, between the window's
    ticks. */
namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

class RealWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "run under a display (scripts/with-display)";
        folder = juce::File::createTempFile ("examples-window");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        editor = nullptr;
        processor = nullptr;
        PluginBundle::useBundleAt ({});
        folder.deleteRecursively();
        if (temporaryFolder.isNotEmpty())
            setenv ("TMPDIR", temporaryFolder.toRawUTF8(), 1);
    }

    /** A bundle with the build's example material beside the tests' mini plugin, and the window
        open on it, tall enough to show its transport row. */
    PluginAudioProcessorEditor& open (IPlugin::Type type)
    {
        const bool synth = type == IPlugin::Synth;
        auto bundle = folder.getChildFile (synth ? "Orvane.vst3" : "Tuvane.vst3");
        bundle.getChildFile ("Contents").createDirectory();
        const juce::File resources (synth ? VEMO_SYNTH_RESOURCES : VEMO_EFFECT_RESOURCES);
        EXPECT_TRUE (resources.createSymbolicLink (bundle.getChildFile ("Contents/Resources"), true));
        PluginBundle::useBundleAt (bundle);

        // The tests' mini plugin takes the place of the starter project's build, so that the studio
        // opens with that project's sources and shows its tabs.
        const juce::String fixture = synth ? "ScriptedSynth" : "Echo", plugin = synth ? "MySynth" : "MyEffect";
        EXPECT_TRUE (juce::File (VEMO_EXAMPLE_FIXTURES)
                         .getChildFile (fixture + ".dylib")
                         .copyFileTo (folder.getChildFile (plugin + ".dylib")));

        processor = std::make_unique<PluginAudioProcessor> (type);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        processor->pluginName = plugin;

        editor.reset (dynamic_cast<PluginAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        auto& e = *editor;
        EXPECT_TRUE (waitUntil ([&] { return e.getControls().size() == 9 && e.hasStarted(); }));
        // Not managed by the window manager, so the window stays exactly where it is put.
        e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        e.setTopLeftPosition (40, 40);
        e.setSize (400, 310);
        e.setVisible (true);
        EXPECT_TRUE (waitUntil ([&] { return e.isShowing() && e.getPeer() != nullptr; }));
        return e;
    }

    /** One block through the processor as the host would run it; the loudest output sample. */
    float block()
    {
        buffer.clear();
        midi.clear();
        processor->processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return buffer.getMagnitude (0, 0, blockSize);
    }

    /** Runs blocks until the condition holds; false when it still fails after that many. */
    template <typename Condition>
    bool renderUntil (Condition condition, int blocks = 400)
    {
        for (int i = 0; i < blocks && !condition(); ++i)
            block();
        return condition();
    }

    /** Whether the processor sounds within a few seconds of blocks. */
    bool sounds()
    {
        float loudest = 0.0f;
        for (int i = 0; i < 400 && loudest <= 0.01f; ++i)
            loudest = std::max (loudest, block());
        return loudest > 0.01f;
    }

    juce::String statusText() { return statusBar().getText(); }
    StatusBar& statusBar()
    {
        auto* pane = dynamic_cast<Code::Component*> (editor->getStudio().getChildComponent (0));
        return pane->getStatusBar();
    }
    Code::Component& pane() { return *dynamic_cast<Code::Component*> (editor->getStudio().getChildComponent (0)); }

    /** Makes new temporary files land where none can be created. */
    void breakTemporaryFolder()
    {
        temporaryFolder = juce::SystemStats::getEnvironmentVariable ("TMPDIR", "/tmp");
        setenv ("TMPDIR", folder.getChildFile ("missing/folder").getFullPathName().toRawUTF8(), 1);
    }

    /** The save dialog of a stopped recording, answered as a person would: a file name typed in
        and "Save" pressed, or "Cancel" pressed when the name is empty. */
    void answerSaveDialog (const juce::String& fileName)
    {
        const auto findDialog = []() -> juce::Component*
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "Save Recording...")
                    return c;
            return nullptr;
        };
        juce::Component* dialog = nullptr;
        ASSERT_TRUE (waitUntil (
            [&]
            {
                dialog = findDialog();
                return dialog != nullptr && dialog->isShowing() && dialog->getPeer() != nullptr;
            }));
        const auto find = [] (juce::Component& root, auto&& isIt)
        {
            juce::Array<juce::Component*> pending{ &root };
            while (!pending.isEmpty())
            {
                auto* c = pending.removeAndReturn (0);
                if (isIt (*c))
                    return c;
                for (auto* child : c->getChildren())
                    pending.add (child);
            }
            return (juce::Component*) nullptr;
        };
        auto* browser = dynamic_cast<juce::FileBrowserComponent*> (find (
            *dialog, [] (juce::Component& c) { return dynamic_cast<juce::FileBrowserComponent*> (&c) != nullptr; }));
        ASSERT_NE (browser, nullptr);
        const juce::String caption = fileName.isEmpty() ? "Cancel" : "Save";
        auto* button = dynamic_cast<juce::Button*> (find (*dialog,
                                                          [&] (juce::Component& c)
                                                          {
                                                              auto* b = dynamic_cast<juce::Button*> (&c);
                                                              return b != nullptr && b->getButtonText() == caption;
                                                          }));
        ASSERT_NE (button, nullptr);
        if (fileName.isNotEmpty())
            browser->setFileName (fileName);
        // The window manager places the dialog; the press waits until the dialog knows where it is.
        ASSERT_TRUE (waitUntil ([&] { return click (*button); }));
        ASSERT_TRUE (waitUntil ([&] { return findDialog() == nullptr; }));
    }

    juce::File folder;
    juce::String temporaryFolder;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<PluginAudioProcessorEditor> editor;
    juce::AudioBuffer<float> buffer{ 2, blockSize };
    juce::MidiBuffer midi;
};

//==============================================================================
TEST_F (RealWindow, EveryExamplePlaysAndTheButtonsActOnPresses)
{
    auto& window = open (IPlugin::Effect);
    auto& t = window.getTransport();
    auto& transport = processor->player.transportSource;
    ASSERT_TRUE (waitUntil ([&] { return t.exampleBox.getSelectedId() == 1; })) << "the first example is chosen";

    for (int id = 1; id < ExampleItems::plotImpulseResponseId; ++id)
    {
        t.exampleBox.setSelectedId (id, juce::sendNotificationSync);
        SCOPED_TRACE (t.exampleBox.getText());
        EXPECT_EQ (t.playButton.getButtonText(), "Play");
        ASSERT_TRUE (click (t.playButton));
        ASSERT_TRUE (waitUntil ([&] { return transport.isPlaying() && t.playButton.getToggleState(); }));
        EXPECT_TRUE (sounds());
        ASSERT_TRUE (click (t.stopButton));
        // Play goes off when the processor reports that its example stopped.
        ASSERT_TRUE (waitUntil ([&] { return !transport.isPlaying() && !t.playButton.getToggleState(); }));
    }

    // Play pressed while the example plays starts it again from the beginning and goes off.
    t.exampleBox.setSelectedId (4, juce::sendNotificationSync);
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return transport.isPlaying(); }));
    renderUntil ([&] { return transport.getCurrentPosition() > 0.5; });
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return transport.getCurrentPosition() < 0.5; }));
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_FALSE (t.playButton.getToggleState());

    // Bypass: the mini plugin's echo goes, the dry example stays; the timer keeps the button lit.
    ASSERT_TRUE (click (t.thirdButton));
    ASSERT_TRUE (waitUntil ([&] { return processor->suspended.load(); }));
    const int ticks = window.getTickCount();
    ASSERT_TRUE (waitUntil ([&] { return window.getTickCount() > ticks + 1; }));
    EXPECT_TRUE (t.thirdButton.getToggleState());
    snapshot (window, "window-effect-bypass");
    ASSERT_TRUE (click (t.thirdButton));
    ASSERT_TRUE (waitUntil ([&] { return !processor->suspended.load(); }));
    EXPECT_FALSE (t.thirdButton.getToggleState());
    ASSERT_TRUE (click (t.stopButton));
    ASSERT_TRUE (waitUntil ([&] { return !transport.isPlaying(); }));
}

TEST_F (RealWindow, RecordIsLitExactlyWhileARecordingRuns)
{
    auto& window = open (IPlugin::Effect);
    auto& t = window.getTransport();
    auto& recorder = processor->recorder;
    ASSERT_TRUE (waitUntil ([&] { return t.exampleBox.getSelectedId() == 1; }));
    t.exampleBox.setSelectedId (4, juce::sendNotificationSync); // drumpattern.wav
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return processor->player.transportSource.isPlaying(); }));

    // Record, then Record again: the save dialog asks where, and the recording lands there.
    ASSERT_TRUE (click (t.recordButton));
    ASSERT_TRUE (waitUntil ([&] { return t.recordButton.getToggleState(); }));
    EXPECT_TRUE (recorder.isRecording());
    const auto recording = t.getRecordingFile();
    EXPECT_TRUE (recording.getFileName().startsWith ("RecordedOutput"));
    ASSERT_TRUE (renderUntil ([&] { return recorder.getRecordedSamples() >= rate; }));
    snapshot (window, "window-effect-recording");
    ASSERT_TRUE (click (t.recordButton));
    ASSERT_TRUE (waitUntil ([&] { return !t.recordButton.getToggleState(); }));
    EXPECT_FALSE (recorder.isRecording());
    const auto saved = folder.getChildFile ("saved.wav");
    answerSaveDialog (saved.getFullPathName());
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_GT (saved.getSize(), 44 + 4 * (juce::int64) rate / 2);
    EXPECT_FALSE (recording.existsAsFile()) << "the temporary file goes once it is saved";
    EXPECT_FALSE (t.recordButton.getToggleState());
    EXPECT_FALSE (recorder.isRecording());

    // Record, then Stop: the dialog again; cancelled, the recording is deleted.
    ASSERT_TRUE (click (t.recordButton));
    ASSERT_TRUE (waitUntil ([&] { return t.recordButton.getToggleState() && recorder.isRecording(); }));
    const auto second = t.getRecordingFile();
    renderUntil ([&] { return recorder.getRecordedSamples() > 0.0; });
    ASSERT_TRUE (click (t.stopButton));
    ASSERT_TRUE (waitUntil ([&] { return !t.recordButton.getToggleState(); }));
    answerSaveDialog ({});
    EXPECT_FALSE (second.existsAsFile());
    EXPECT_FALSE (t.recordButton.getToggleState());
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_FALSE (processor->player.transportSource.isPlaying());

    // Where no file can be made, Record does not light and the status bar says why.
    breakTemporaryFolder();
    ASSERT_TRUE (click (t.recordButton));
    ASSERT_TRUE (waitUntil ([&] { return statusText() == Transport::recordingFailed; }));
    EXPECT_FALSE (t.recordButton.getToggleState());
    EXPECT_FALSE (recorder.isRecording());
    // The mouse button's release comes after the press; Record stays off after it too.
    const int ticks = window.getTickCount();
    ASSERT_TRUE (waitUntil ([&] { return window.getTickCount() > ticks + 1; }));
    EXPECT_FALSE (t.recordButton.getToggleState());
}

TEST_F (RealWindow, AMeasurementWithoutASampleRateSaysItFailed)
{
    auto& window = open (IPlugin::Effect);
    auto& t = window.getTransport();
    processor->setRateAndBufferSizeDetails (0.0, blockSize); // as before the host prepared it
    t.exampleBox.setSelectedId (ExampleItems::plotImpulseResponseId, juce::sendNotificationSync);
    ASSERT_EQ (t.playButton.getButtonText(), "Plot");
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return statusText() == Transport::measurementFailed; }));
    EXPECT_FALSE (t.playButton.getToggleState());
    EXPECT_EQ (processor->recorder.recordState.load(), RecordState::idle);

    ASSERT_TRUE (click (t.recordButton));
    ASSERT_TRUE (waitUntil ([&] { return statusText() == Transport::recordingFailed; }));
    EXPECT_FALSE (t.recordButton.getToggleState());
}

/** The top of the line drawn in a series' colour near a time, as a value on the plot's y axis;
    0 when nothing of that colour is drawn there. */
double drawnPeak (const Code::ImpulsePlot& plot, double seconds, bool red)
{
    const auto& chart = plot.getChart();
    const auto& picture = plot.getPicture();
    const float scale = (float) picture.getWidth() / (float) plot.getWidth();
    const int x = (int) std::lround (chart.screenX (seconds) * scale);
    for (int y = (int) (chart.area.getY() * scale); y < (int) (chart.area.getBottom() * scale); ++y)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const auto c = picture.getPixelAt (x + dx, y);
            // Lines are smoothed into the card and the axes, so a colour is known by what stands out.
            const bool isRed = c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60;
            const bool isGreen = c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 20;
            if (red ? isRed : isGreen)
                return (chart.originY - (double) y / scale) / chart.scaleY;
        }
    return 0.0;
}

TEST_F (RealWindow, TheMeasuredImpulseResponseShowsTheEchoesOnTheImpulseTab)
{
    auto& window = open (IPlugin::Effect);
    auto& t = window.getTransport();
    window.showCode (true);
    ASSERT_TRUE (waitUntil ([&] { return window.getStudio().isShowing(); }));

    t.exampleBox.setSelectedId (ExampleItems::plotImpulseResponseId, juce::sendNotificationSync);
    ASSERT_EQ (t.playButton.getButtonText(), "Plot");
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return t.playButton.getToggleState(); }));
    EXPECT_EQ (statusText(), Transport::measuring);

    auto& tabs = pane().getTabs();
    ASSERT_TRUE (renderUntil ([&] { return tabs.getCurrentTabName() == "Impulse"; }, 1000));
    EXPECT_EQ (statusText(), Transport::measurementComplete);
    EXPECT_FALSE (t.playButton.getToggleState());
    EXPECT_EQ (processor->recorder.recordState.load(), RecordState::idle);
    EXPECT_TRUE (t.getLastMeasurement().existsAsFile()) << "the measurement stays in the temporary folder";

    auto& plot = pane().getImpulsePlot();
    snapshot (window, "window-effect-impulse");
    ASSERT_TRUE (waitUntil ([&] { return plot.isShowing() && plot.getWidth() > 100; }));

    // The left channel (red): the echoes at a quarter and half a second, at their levels.
    EXPECT_NEAR (drawnPeak (plot, 0.25, true), 0.5, 0.04);
    EXPECT_NEAR (drawnPeak (plot, 0.5, true), 0.25, 0.04);
    EXPECT_LT (drawnPeak (plot, 0.125, true), 0.04);
    EXPECT_LT (drawnPeak (plot, 0.375, true), 0.04);
    EXPECT_LT (drawnPeak (plot, 0.75, true), 0.04);
    // The right channel (green) is dry: the impulse alone, at full level. At time 0 its line lies on
    // the y axis, so the drawn point is read from the plot's read-out, which holds the last series.
    ASSERT_FALSE (plot.getReadout().isEmpty());
    EXPECT_NEAR (plot.getReadout()[0].valueY, 1.0, 0.001);
    EXPECT_NEAR (plot.getReadout()[0].y, plot.getChart().screenY (1.0), 0.5);
    EXPECT_LT (drawnPeak (plot, 0.25, false), 0.04);
    // The response has died away after half a second; the plot still shows the first second.
    EXPECT_NEAR (plot.getChart().axes.x.maximum, 1.0, 0.01);

    // A second measurement reuses the tab.
    const int count = tabs.getNumTabs();
    tabs.setCurrentTabIndex (0);
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (renderUntil ([&] { return tabs.getCurrentTabName() == "Impulse"; }, 1000));
    EXPECT_EQ (tabs.getNumTabs(), count);
}

//==============================================================================
TEST_F (RealWindow, BothPiecesPlayAndTheScriptedControlsMove)
{
    auto& window = open (IPlugin::Synth);
    auto& t = window.getTransport();
    auto& player = processor->player;
    ASSERT_TRUE (waitUntil ([&] { return t.exampleBox.getSelectedId() == 1; }));

    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return player.playing.load(); }));
    EXPECT_TRUE (t.playButton.getToggleState());
    EXPECT_TRUE (sounds());

    // The first piece moves controls 5 to 8 as it plays, and the window's dials follow.
    auto* dial = dynamic_cast<juce::Slider*> (window.getControls().component (5));
    ASSERT_NE (dial, nullptr);
    juce::Array<double> seen;
    renderUntil (
        [&]
        {
            seen.addIfNotAlreadyThere (dial->getValue());
            return seen.size() >= 3;
        },
        4000);
    EXPECT_GE (seen.size(), 3) << "control 5 moved with the piece";

    // The bar slider moves the piece, which plays on from there.
    ASSERT_TRUE (click (t.barSlider, 0.75f));
    ASSERT_TRUE (waitUntil ([&] { return t.barSlider.getValue() > 20.0; }));
    EXPECT_TRUE (player.resume.load() || player.playing.load());
    ASSERT_TRUE (renderUntil ([&] { return !player.resume.load(); }));
    EXPECT_TRUE (player.playing.load());
    EXPECT_TRUE (t.playButton.getToggleState());
    EXPECT_GE (player.midiTime.load(), PIECE[0].barStart (20));

    // Cycle: lit, three thumbs, and Play starts at the cycle's first bar.
    ASSERT_TRUE (click (t.thirdButton));
    ASSERT_TRUE (waitUntil ([&] { return player.looping.load(); }));
    const int ticks = window.getTickCount();
    ASSERT_TRUE (waitUntil ([&] { return window.getTickCount() > ticks + 1; }));
    EXPECT_TRUE (t.thirdButton.getToggleState());
    EXPECT_TRUE (t.playButton.getToggleState());
    EXPECT_EQ (t.barSlider.getSliderStyle(), juce::Slider::ThreeValueHorizontal);
    snapshot (window, "window-synth-cycle");
    t.barSlider.setMinValue (3.0, juce::sendNotificationSync);
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (renderUntil ([&] { return !player.resume.load(); }));
    EXPECT_LT (std::abs (player.midiTime.load() - PIECE[0].barStart (3)), 0.2);
    EXPECT_TRUE (t.playButton.getToggleState());
    ASSERT_TRUE (click (t.thirdButton));
    ASSERT_TRUE (waitUntil ([&] { return !player.looping.load(); }));
    EXPECT_FALSE (t.thirdButton.getToggleState());
    EXPECT_EQ (t.barSlider.getSliderStyle(), juce::Slider::LinearHorizontal);

    ASSERT_TRUE (click (t.stopButton));
    ASSERT_TRUE (waitUntil ([&] { return !player.playing.load(); }));
    EXPECT_FALSE (t.playButton.getToggleState());

    // The second piece, with its accompaniment, over its own 115 bars.
    t.exampleBox.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (waitUntil ([&] { return t.barSlider.getMaximum() == 115.0; }));
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return player.playing.load(); }));
    EXPECT_TRUE (sounds());
    ASSERT_TRUE (click (t.stopButton));
    ASSERT_TRUE (waitUntil ([&] { return !player.playing.load() && !t.playButton.getToggleState(); }));
}
} // namespace
