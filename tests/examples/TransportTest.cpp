#include "window/transport/Transport.h"
#include "tests/examples/FakeTransportTarget.h"
#include "window/transport/ExampleItems.h"

#include <gtest/gtest.h>

namespace
{
/** A press as the mouse makes it: the button goes down, then up again. */
void press (juce::Button& b)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
    b.setState (juce::Button::buttonDown);
    juce::ModifierKeys::currentModifiers = {};
    b.setState (juce::Button::buttonNormal);
    b.setState (juce::Button::buttonDown); // the flash of a click that was too quick to be painted
    b.setState (juce::Button::buttonNormal);
}

//==============================================================================
TEST (Transport, TheExampleBoxListsEachBuildsMaterialByItsFileName)
{
    juce::ComboBox effect, synth;
    ExampleItems::fill (effect, false);
    ExampleItems::fill (synth, true);
    EXPECT_EQ (synth.getNumItems(), 2);
    EXPECT_EQ (synth.getItemText (0), PIECE[0].midiFile);

    ASSERT_EQ (effect.getNumItems(), 24);
    EXPECT_EQ (effect.getItemText (0), "acousticguitar.wav");
    EXPECT_EQ (effect.getItemText (13), "stereosynth.wav");
    EXPECT_EQ (effect.getItemId (23), ExampleItems::plotImpulseResponseId);
    // Every sound and voice is a resource that the effect bundle carries.
    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE (juce::File (VEMO_EFFECT_RESOURCES).getChildFile (effect.getItemText (i)).existsAsFile())
            << effect.getItemText (i);
}

TEST (Transport, EffectPlayRestartsTheExampleAndPlotMeasures)
{
    TransportRow row (false);
    auto& t = row.transport;
    auto& transport = row.target.player.transportSource;

    t.exampleBox.setSelectedId (13, juce::sendNotificationSync); // sine.wav
    EXPECT_EQ (t.playButton.getButtonText(), "Play");
    press (t.playButton);
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_TRUE (t.playButton.getToggleState());
    // Pressed while it plays: from the start again, and the button goes off.
    press (t.playButton);
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_FALSE (t.playButton.getToggleState());
    press (t.stopButton);
    EXPECT_FALSE (transport.isPlaying());

    // Choosing the measurement empties the example and turns Play into Plot; Plot starts measuring.
    t.exampleBox.setSelectedId (ExampleItems::plotImpulseResponseId, juce::sendNotificationSync);
    EXPECT_EQ (t.playButton.getButtonText(), "Plot");
    EXPECT_EQ (transport.getTotalLength(), 0);
    press (t.playButton);
    EXPECT_EQ (row.target.status, Transport::measuring);
    EXPECT_TRUE (t.playButton.getToggleState());
    EXPECT_EQ (row.target.recorder.recordState.load(), RecordState::impulseRequested);
    const auto file = t.getMeasurementFile();
    EXPECT_TRUE (file.getFileName().startsWith ("ImpulseResponse"));

    // The audio thread finishes it; the next tick plots it and turns Play off.
    row.target.recorder.stopRecording();
    row.target.recorder.recordState = RecordState::measurementComplete;
    t.tick();
    EXPECT_EQ (row.target.recorder.recordState.load(), RecordState::idle);
    EXPECT_FALSE (t.playButton.getToggleState());
    EXPECT_EQ (row.target.plotted, file);
    EXPECT_EQ (row.target.status, Transport::measurementComplete);
    file.deleteFile();

    t.exampleBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (t.playButton.getButtonText(), "Play");
}

TEST (Transport, ARecordingAndAMeasurementNeverLeaveEachOtherStuck)
{
    TransportRow row (false);
    auto& t = row.transport;
    auto& recorder = row.target.recorder;
    t.exampleBox.setSelectedId (ExampleItems::plotImpulseResponseId, juce::sendNotificationSync);

    // Record while measuring: the measurement gives way and says so; Record is lit for its recording.
    press (t.playButton);
    ASSERT_EQ (recorder.recordState.load(), RecordState::impulseRequested);
    const auto measurement = t.getMeasurementFile();
    press (t.recordButton);
    EXPECT_TRUE (t.recordButton.getToggleState());
    EXPECT_EQ (recorder.recordState.load(), RecordState::armed);
    EXPECT_FALSE (t.playButton.getToggleState());
    EXPECT_EQ (row.target.status, Transport::measurementFailed);
    EXPECT_EQ (t.getMeasurementFile(), juce::File());

    // Plot while recording: the recording ends and is offered for saving first, then Record is off.
    const auto recording = t.getRecordingFile();
    press (t.playButton);
    EXPECT_FALSE (t.recordButton.getToggleState());
    ASSERT_TRUE (row.target.answer != nullptr);
    std::exchange (row.target.answer, nullptr) (juce::File());
    EXPECT_FALSE (recording.exists());
    EXPECT_EQ (recorder.recordState.load(), RecordState::impulseRequested);
    EXPECT_TRUE (t.playButton.getToggleState());
    EXPECT_EQ (row.target.status, Transport::measuring);

    recorder.stopRecording();
    measurement.deleteFile();
    t.getMeasurementFile().deleteFile();
}

TEST (Transport, RecordIsLitExactlyWhileARecordingRuns)
{
    TransportRow row (false);
    auto& t = row.transport;

    // Before the host has given a sample rate nothing can start: Record stays off and says so.
    row.target.rate = 0.0;
    press (t.recordButton);
    EXPECT_FALSE (t.recordButton.getToggleState());
    EXPECT_FALSE (row.target.recorder.isRecording());
    EXPECT_EQ (row.target.status, Transport::recordingFailed);

    // Neither does a measurement stay "Recording impulse response..." for ever.
    t.exampleBox.setSelectedId (ExampleItems::plotImpulseResponseId, juce::sendNotificationSync);
    press (t.playButton);
    EXPECT_FALSE (t.playButton.getToggleState());
    EXPECT_EQ (row.target.status, Transport::measurementFailed);
    EXPECT_EQ (row.target.recorder.recordState.load(), RecordState::idle);

    row.target.rate = 48000.0;
    row.target.status = {};
    press (t.recordButton);
    EXPECT_TRUE (t.recordButton.getToggleState());
    EXPECT_TRUE (row.target.recorder.isRecording());
    const auto file = t.getRecordingFile();
    EXPECT_TRUE (file.getFileName().startsWith ("RecordedOutput"));
    EXPECT_EQ (row.target.status, juce::String());

    // A press released elsewhere than on the button leaves the same state as one on it: off, with the
    // save dialog open.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
    t.recordButton.setState (juce::Button::buttonDown);
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_FALSE (t.recordButton.getToggleState());
    EXPECT_FALSE (row.target.recorder.isRecording());
    t.recordButton.setState (juce::Button::buttonNormal);
    EXPECT_FALSE (t.recordButton.getToggleState());
    ASSERT_TRUE (row.target.answer != nullptr) << "the save dialog opened";

    // Cancelling the save dialog deletes the recording, and Record stays off.
    ASSERT_TRUE (file.existsAsFile());
    std::exchange (row.target.answer, nullptr) (juce::File());
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (t.recordButton.getToggleState());
}

TEST (Transport, SavingARecordingShowsTheCopyOrWarnsAndKeepsTheRecording)
{
    TransportRow row (false);
    auto& t = row.transport;
    const auto folder = juce::File::createTempFile ("saved");
    ASSERT_TRUE (folder.createDirectory());

    const auto recordAndStop = [&]
    {
        press (t.recordButton);
        const auto file = t.getRecordingFile();
        EXPECT_TRUE (row.target.recorder.isRecording());
        press (t.stopButton);
        EXPECT_FALSE (t.recordButton.getToggleState());
        EXPECT_TRUE (row.target.answer != nullptr);
        return file;
    };

    const auto first = recordAndStop();
    const auto destination = folder.getChildFile ("take.wav");
    std::exchange (row.target.answer, nullptr) (destination);
    EXPECT_FALSE (first.exists()) << "the recording moved";
    EXPECT_TRUE (destination.existsAsFile());
    EXPECT_EQ (row.target.revealed, destination);
    EXPECT_TRUE (row.target.warning.isEmpty());

    const auto second = recordAndStop();
    const auto nowhere = folder.getChildFile ("no/such/take.wav");
    std::exchange (row.target.answer, nullptr) (nowhere);
    EXPECT_TRUE (second.existsAsFile()) << "a failed save keeps the recording";
    EXPECT_EQ (row.target.revealed, second);
    EXPECT_EQ (row.target.warning,
               "Save Recording...|Could not save to location\n(" + nowhere.getFullPathName() + ").");
    EXPECT_FALSE (t.recordButton.getToggleState());

    second.deleteFile();
    folder.deleteRecursively();
}

TEST (Transport, AMissingExampleLightsPlayAndPlaysNothing)
{
    TransportRow row (false);
    auto& t = row.transport;
    const auto empty = juce::File::createTempFile ("resources");
    ASSERT_TRUE (empty.createDirectory());
    row.target.resources = empty;
    empty.getChildFile ("sine.wav").replaceWithText ("RIFF, but no sound in it");

    for (int id : { 1, 13 }) // missing, then present but unreadable
    {
        t.exampleBox.setSelectedId (id, juce::sendNotificationSync);
        press (t.playButton);
        EXPECT_TRUE (t.playButton.getToggleState()) << id;
        EXPECT_FALSE (row.target.player.transportSource.isPlaying()) << id;
        juce::AudioBuffer<float> block (2, 512);
        row.target.player.transportSource.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
        EXPECT_EQ (block.getMagnitude (0, 512), 0.0f) << id;
        press (t.stopButton);
        t.setPlaybackState (false);
    }
    empty.deleteRecursively();
}

TEST (Transport, BypassFollowsItsButtonAndTheTimerMirrorsIt)
{
    TransportRow row (false);
    auto& t = row.transport;
    EXPECT_EQ (t.thirdButton.getButtonText(), "Bypass");
    press (t.thirdButton);
    EXPECT_TRUE (row.target.bypass);
    EXPECT_TRUE (t.thirdButton.getToggleState());
    press (t.thirdButton);
    EXPECT_FALSE (row.target.bypass);

    row.target.bypass = true; // a crashed mini plugin
    t.tick();
    EXPECT_TRUE (t.thirdButton.getToggleState());
}

TEST (Transport, SynthPlayCycleAndTheBarSlider)
{
    TransportRow row (true);
    auto& t = row.transport;
    auto& player = row.target.player;
    EXPECT_EQ (t.thirdButton.getButtonText(), "Cycle");

    t.exampleBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (player.pieceIndex.load(), 1);
    EXPECT_EQ (t.barSlider.getMaximum(), 115.0);
    EXPECT_GT (player.transportSource.getTotalLength(), 0) << "the accompaniment is loaded with the piece";
    t.exampleBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (t.barSlider.getMaximum(), 36.0);
    EXPECT_EQ (player.transportSource.getTotalLength(), 0);

    t.barSlider.setValue (5.0, juce::sendNotificationSync);
    press (t.playButton);
    EXPECT_TRUE (player.playing && player.resume && player.restart);
    EXPECT_TRUE (t.playButton.getToggleState());
    EXPECT_DOUBLE_EQ (player.midiTime.load(), (double) (float) PIECE[0].barStart (5));
    press (t.playButton); // again while it plays: from the chosen bar, still lit
    EXPECT_TRUE (t.playButton.getToggleState());

    press (t.thirdButton);
    EXPECT_TRUE (player.looping);
    EXPECT_TRUE (t.thirdButton.getToggleState());
    EXPECT_EQ (t.barSlider.getSliderStyle(), juce::Slider::ThreeValueHorizontal);
    t.barSlider.setMinAndMaxValues (3.0, 7.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (player.cycleStart.load(), PIECE[0].barStart (3));
    EXPECT_DOUBLE_EQ (player.cycleEnd.load(), PIECE[0].barStart (7));
    press (t.playButton); // with Cycle on, from the cycle's first bar
    EXPECT_DOUBLE_EQ (player.midiTime.load(), (double) (float) PIECE[0].barStart (3));

    // The timer moves the slider along with the piece and keeps Cycle lit.
    player.midiTime = PIECE[0].barStart (6) + 0.1;
    t.tick();
    EXPECT_EQ (t.barSlider.getValue(), 6.0);
    EXPECT_TRUE (t.thirdButton.getToggleState());

    press (t.stopButton);
    EXPECT_FALSE (player.playing);
    EXPECT_FALSE (t.playButton.getToggleState());
}
} // namespace
