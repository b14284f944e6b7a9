/*
 * Shows the transport row in a real window and works it with mouse clicks, then checks the state
 * of the buttons, the player and the target behind them. Each test opens its own RowWindow, waits
 * until it is on the screen, and then alternates click() with waitUntil(), since a click need not
 * have taken effect when click() returns. Examples are chosen directly on the combo box rather
 * than through its popup. The last two tests also pull audio blocks from the player themselves, in
 * place of an audio thread, to hear whether something really plays.
 */
#include "tests/examples/FakeTransportTarget.h"
#include "tests/examples/RealDisplay.h"
#include "window/transport/ExampleItems.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** The transport row in a window of its own on the screen, laid out as the plug-in window lays it out. */
struct RowWindow : juce::Component
{
    // The row is a member, so it is complete before this body runs and is destroyed before the
    // Component base that its controls were added to. setSize() calls resized() at once, which
    // gives the controls their places before the window appears.
    explicit RowWindow (bool synth)
        : row (synth)
    {
        row.transport.addTo (*this);
        setSize (400, 80);
        // Not managed by the window manager, so the window stays exactly where it is put.
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setTopLeftPosition (100, 100);
        setVisible (true);
    }

    void resized() override
    {
        // The clicks land on these bounds, so the controls must not overlap and must stay inside
        // the 400 by 80 window.
        auto& t = row.transport;
        t.barSlider.setBounds (10, 5, 380, 24);
        t.exampleBox.setBounds (10, 40, 130, 24);
        t.playButton.setBounds (150, 40, 55, 24);
        t.stopButton.setBounds (210, 40, 55, 24);
        t.thirdButton.setBounds (270, 40, 55, 24);
        t.recordButton.setBounds (330, 40, 60, 24);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    TransportRow row;
};

class TransportWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so without a display
        // each test fails here with a hint instead of in its waits.
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "run under a display (scripts/with-display)";
    }
};

//==============================================================================
TEST_F (TransportWindow, EffectButtonsActOnRealMousePresses)
{
    RowWindow window (false);
    auto& t = window.row.transport;
    auto& target = window.row.target;
    // Until the window has a peer and is showing, there is nothing on the screen for a click to
    // hit.
    ASSERT_TRUE (waitUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));

    t.exampleBox.setSelectedId (4, juce::sendNotificationSync); // drumpattern.wav
    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return target.player.transportSource.isPlaying(); }));
    EXPECT_TRUE (waitUntil ([&] { return t.playButton.getToggleState(); }));

    ASSERT_TRUE (click (t.thirdButton));
    ASSERT_TRUE (waitUntil ([&] { return target.bypass.load(); }));
    EXPECT_TRUE (t.thirdButton.getToggleState());

    snapshot (window, "effect-playing");

    ASSERT_TRUE (click (t.stopButton));
    ASSERT_TRUE (waitUntil ([&] { return !target.player.transportSource.isPlaying(); }));
    EXPECT_TRUE (t.thirdButton.getToggleState()) << "Stop leaves Bypass as it was";
}

TEST_F (TransportWindow, SynthCycleAndBarSliderFollowTheMouse)
{
    RowWindow window (true);
    auto& t = window.row.transport;
    auto& player = window.row.target.player;
    ASSERT_TRUE (waitUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));
    t.exampleBox.setSelectedId (1, juce::sendNotificationSync);

    ASSERT_TRUE (click (t.playButton));
    ASSERT_TRUE (waitUntil ([&] { return player.playing.load(); }));
    EXPECT_TRUE (t.playButton.getToggleState());

    // A click on the slider's far half moves the piece to a late bar.
    ASSERT_TRUE (click (t.barSlider, 0.75f));
    ASSERT_TRUE (waitUntil ([&] { return t.barSlider.getValue() > 20.0; }));
    EXPECT_TRUE (player.resume.load()) << "it plays on from there";
    const auto& piece = PIECE[0];
    // The cast through float gives the expected time the same rounding as the stored one.
    // EXPECT_DOUBLE_EQ tolerates only 4 units in the last place, far less than the difference
    // between a float and a double.
    EXPECT_DOUBLE_EQ (player.midiTime.load(), (double) (float) piece.barStart ((int) t.barSlider.getValue()));

    ASSERT_TRUE (click (t.thirdButton));
    ASSERT_TRUE (waitUntil ([&] { return player.looping.load(); }));
    EXPECT_TRUE (t.thirdButton.getToggleState());
    EXPECT_EQ (t.barSlider.getSliderStyle(), juce::Slider::ThreeValueHorizontal);
    // Called directly, so the check does not depend on when a timer fires.
    t.tick();
    EXPECT_TRUE (t.thirdButton.getToggleState()) << "the timer keeps Cycle lit";
    snapshot (window, "synth-cycle");

    ASSERT_TRUE (click (t.stopButton));
    ASSERT_TRUE (waitUntil ([&] { return !player.playing.load(); }));
    EXPECT_FALSE (t.playButton.getToggleState());
}

TEST_F (TransportWindow, EveryExamplePlaysWhenPlayIsPressed)
{
    RowWindow effectWindow (false);
    auto& t = effectWindow.row.transport;
    auto& transport = effectWindow.row.target.player.transportSource;
    ASSERT_TRUE (waitUntil ([&] { return effectWindow.isShowing() && effectWindow.getPeer() != nullptr; }));

    juce::AudioBuffer<float> block (2, 512);
    // Stops short of the measurement entry, which has no sound to play and turns Play into Plot.
    for (int id = 1; id < ExampleItems::plotImpulseResponseId; ++id)
    {
        t.exampleBox.setSelectedId (id, juce::sendNotificationSync);
        // Adds the name of the example to any failure inside the loop.
        SCOPED_TRACE (t.exampleBox.getText());
        ASSERT_TRUE (click (t.playButton));
        ASSERT_TRUE (waitUntil ([&] { return transport.isPlaying(); }));
        float loudest = 0.0f;
        // 400 blocks of 512 are 204800 frames, about 4.3 s at 48 kHz. The loop ends at the first
        // block that reaches 0.01, so an example may begin with silence without failing.
        for (int i = 0; i < 400 && loudest < 0.01f; ++i) // the first few seconds
        {
            transport.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            loudest = std::max (loudest, block.getMagnitude (0, block.getNumSamples()));
        }
        EXPECT_GE (loudest, 0.01f);
        ASSERT_TRUE (click (t.stopButton));
        ASSERT_TRUE (waitUntil ([&] { return !transport.isPlaying(); }));
        t.setPlaybackState (false); // what the processor reports when its transport stops
    }
}

TEST_F (TransportWindow, BothPiecesPlayWhenPlayIsPressed)
{
    RowWindow window (true);
    auto& t = window.row.transport;
    auto& player = window.row.target.player;
    ASSERT_TRUE (waitUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int id : { 1, 2 })
    {
        t.exampleBox.setSelectedId (id, juce::sendNotificationSync);
        SCOPED_TRACE (t.exampleBox.getText());
        ASSERT_TRUE (click (t.playButton));
        ASSERT_TRUE (waitUntil ([&] { return player.playing.load(); }));

        int notes = 0;
        float accompaniment = 0.0f;
        for (int i = 0; i < 1000; ++i) // about ten seconds of blocks, as the audio thread plays them
        {
            // Both start empty, so that the notes and the level measured belong to this block
            // alone.
            midi.clear();
            buffer.clear();
            {
                // The braces end the life of the Block before its notes are counted and the
                // accompaniment is mixed in.
                ExamplePlayer::Block piece (player, buffer, midi);
            }
            for (const auto m : midi)
                notes += m.getMessage().isNoteOn();
            player.mixExampleAudio (buffer);
            accompaniment = std::max (accompaniment, buffer.getMagnitude (0, buffer.getNumSamples()));
        }
        EXPECT_GT (notes, 10);
        // Only a piece that comes with example audio is checked for it; the first piece has none.
        // No synth renders the notes here, so the level measured is that of the accompaniment.
        if (PIECE[id - 1].exampleAudio != nullptr)
        {
            EXPECT_GT (accompaniment, 0.05f) << "the accompaniment plays along";
        }
        ASSERT_TRUE (click (t.stopButton));
        // The next round waits for playing to become true, so it has to be false again first;
        // otherwise that wait would pass at once.
        ASSERT_TRUE (waitUntil ([&] { return !player.playing.load(); }));
    }
}
} // namespace
