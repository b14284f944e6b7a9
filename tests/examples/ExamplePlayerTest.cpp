/*
 * Drives the real ExamplePlayer block by block, with no audio device, and checks the MIDI, control
 * values, clock and sound that come out. FakeHost stands in for the processor: it gives a sample
 * rate, records control values in an array and offers a temporary folder as Resources. A test
 * copies the files it needs into that folder before loading them, sets a position or starts
 * playback, and then calls block(), which renders 512 frames and adds their messages to events.
 * GoogleTest builds a new fixture for each test, so nothing carries over.
 */
#include "engine/player/ExamplePlayer.h"
#include "engine/player/AutomationTable.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** The processor as the player sees it: a sample rate, a control table and a Resources folder. */
struct FakeHost : ExamplePlayer::Host
{
    // createTempFile only chooses an unused name, so the folder still has to be made. NaN marks a
    // control that was never set; it compares unequal to everything, itself included.
    FakeHost()
    {
        folder.createDirectory();
        controls.fill (std::nanf (""));
    }
    ~FakeHost() override { folder.deleteRecursively(); }

    double getHostSampleRate() const override { return sampleRate; }
    // The index is not checked here; it must lie within the 128 entries.
    void setControl (int index, float value) override { controls[(size_t) index] = value; }
    // The bundle name is ignored: synth and effect files share one folder, and a file exists for
    // the player only if the test has put it there.
    juce::File getResourcesFolder (const char*) const override { return folder; }

    void copyFromBundle (const char* bundleFolder, const char* name) const
    {
        // A failed assertion leaves only this function, so the calling test goes on and fails
        // again where it needs the file.
        ASSERT_TRUE (juce::File (bundleFolder).getChildFile (name).copyFileTo (folder.getChildFile (name))) << name;
    }

    double sampleRate = rate;
    std::array<float, 128> controls;
    juce::File folder = juce::File::createTempFile ("resources");
};

struct Event
{
    std::int64_t frame; // from the start of playback
    juce::MidiMessage message;
};

class ExamplePlayerTest : public testing::Test
{
protected:
    // Reserves room for the MIDI up front, so that filling a block need not enlarge the buffer
    // while allocations are being counted.
    ExamplePlayerTest() { midi.ensureSize (8192); }

    /** Plays one synth block the way the audio callback does; returns its MIDI. */
    const juce::MidiBuffer& block()
    {
        midi.clear();
        {
            // The inner braces end the life of piece before the MIDI is read, so whatever its
            // destructor does is already done.
            ExamplePlayer::Block piece (player, buffer, midi);
        }
        // Frames count what has been rendered, not the place in the piece: position 10 in the
        // third block is 2 * 512 + 10 = 1034, even after a jump. The block counter goes up only
        // after this loop for that reason.
        for (const auto m : midi)
            events.push_back ({ blocksPlayed * blockSize + m.samplePosition, m.getMessage() });
        ++blocksPlayed;
        return midi;
    }

    std::vector<Event> noteOns() const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.message.isNoteOn())
                result.push_back (e);
        return result;
    }

    // The host comes before the player because members are built in this order and destroyed in
    // reverse, so it is there for the player's whole life.
    FakeHost host;
    ExamplePlayer player{ host, true };
    juce::AudioBuffer<float> buffer{ 2, blockSize };
    juce::MidiBuffer midi;
    std::vector<Event> events;
    std::int64_t blocksPlayed = 0;
};

/** A second-piece file: a conductor track, then the synth's track with volume and pedal changes. */
juce::MemoryBlock secondPiece()
{
    juce::MidiMessageSequence conductor, synth;
    conductor.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0); // 0.5 s per quarter, 960 ticks
    // 960 ticks per half second make 1920 ticks per second, so 0.3 s is tick 576. Both numbers
    // must change along with the tempo event and the ticks per quarter note.
    const auto at = [] (double seconds) { return seconds * 1920.0; };
    // The volume and the written velocities differ on purpose: 64 against 100 and 30, then 120
    // against 10, which shows which of them a note is played with.
    synth.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), at (0.0));
    synth.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), at (0.1));
    synth.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), at (0.2));
    synth.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 30), at (0.3));
    synth.addEvent (juce::MidiMessage::controllerEvent (1, 7, 120), at (0.4));
    synth.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 10), at (0.5));
    synth.addEvent (juce::MidiMessage::noteOff (1, 64), at (1.0));
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (conductor);
    file.addTrack (synth);
    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

//==============================================================================
TEST_F (ExamplePlayerTest, FirstPiecePlaysItsNotesAndItsScriptFromBarOneToTheEnd)
{
    host.copyFromBundle (VEMO_SYNTH_RESOURCES, PIECE[0].midiFile);
    player.pieceIndex = 0;
    player.loadMIDI (PIECE[0].midiFile);
    player.prepareToPlay (blockSize, rate);
    player.setCurrentBar (1);
    // Moving to a bar leaves the piece stopped at the next block unless this flag is set after the
    // move.
    player.resume = true;

    const auto& table = player.getAutomation();
    std::array<int, 9> expected;
    // -1 means that no row for the control has come due yet, and the comparison is skipped until
    // one has.
    expected.fill (-1);
    size_t next = 0;
    int mismatches = 0;
    std::array<int, 9> changesSeen{};
    std::array<float, 128> before = host.controls;

    // A bound for a player that never stops: 100000 blocks are nearly 18 minutes, far more than
    // the piece's 36 bars.
    while (blocksPlayed < 100000)
    {
        const auto first = blocksPlayed * blockSize;
        block();
        // The block in which the piece stops is not compared, so the last rows must have come due
        // in an earlier one for the count below to match.
        if (!player.playing)
            break;

        // Every row whose frame falls in this block has been applied by its end.
        while (next < table.size() && std::nearbyint (table[next].seconds * rate) < (double) (first + blockSize))
        {
            // When several rows for one control fall in the same block, the last one wins, as only
            // the value at the end of the block can be seen. Frames are rounded, not cut: 511.4
            // belongs to the first block, 511.6 is frame 512 and belongs to the second.
            expected[(size_t) table[next].control] = table[next].value;
            ++next;
        }
        for (int c = 5; c <= 8; ++c)
        {
            // Control 7 counts in hundredths and is capped at 1, the others in 127ths: 42 on
            // control 7 is 0.42, while 127 gives 1 on all four.
            const float want = c == 7 ? std::min (1.0f, expected[(size_t) c] / 100.0f) : expected[(size_t) c] / 127.0f;
            // The values are compared exactly, and mismatches are counted so that a wrong scale
            // gives one failure and not thousands.
            if (expected[(size_t) c] >= 0 && host.controls[(size_t) c] != want)
                ++mismatches;
            if (host.controls[(size_t) c] != before[(size_t) c])
                ++changesSeen[(size_t) c];
        }
        before = host.controls;
    }

    EXPECT_EQ (mismatches, 0);
    EXPECT_EQ (next, table.size()) << "the piece ended before its script did";
    for (int c = 5; c <= 8; ++c)
    {
        EXPECT_EQ (host.controls[(size_t) c], 1.0f) << c;
        EXPECT_GT (changesSeen[(size_t) c], 20) << c;
    }

    // The piece lasts its 36 bars and plays notes throughout; then it stops by itself.
    const auto notes = noteOns();
    ASSERT_GT (notes.size(), 300u);
    EXPECT_NEAR (notes.front().frame / rate, 0.0, 0.01);
    // Playback began at bar 1 and never jumped, so rendered frames can be compared directly with
    // times in the piece.
    EXPECT_NEAR (notes.back().frame / rate, PIECE[0].barStart (36), 0.05);
    EXPECT_FALSE (player.playing);
}

TEST_F (ExamplePlayerTest, MovingToABarBringsTheScriptedControlsToWhereTheyStandThere)
{
    host.copyFromBundle (VEMO_SYNTH_RESOURCES, PIECE[0].midiFile);
    player.loadMIDI (PIECE[0].midiFile);
    player.setCurrentBar (10);

    // The table is in time order, so the last row before bar 10 overwrites the earlier ones. No
    // block has been played here: the move itself must have set the controls.
    std::array<int, 9> last{};
    for (const auto& row : player.getAutomation())
        if (row.time.bar < 10)
            last[(size_t) row.control] = row.value;

    EXPECT_FLOAT_EQ (host.controls[5], last[5] / 127.0f);
    EXPECT_FLOAT_EQ (host.controls[6], last[6] / 127.0f);
    EXPECT_FLOAT_EQ (host.controls[7], std::min (1.0f, last[7] / 100.0f));
    EXPECT_FLOAT_EQ (host.controls[8], last[8] / 127.0f);
    // Going through float rounds the expected time as the move does. Near 20.77 s that can shift
    // it by about a microsecond, which this comparison would not let pass.
    EXPECT_DOUBLE_EQ (player.midiTime.load(), (double) (float) PIECE[0].barStart (10));
    EXPECT_EQ (player.midiSample.load(), (std::int64_t) (rate * (double) (float) PIECE[0].barStart (10)));

    // The next block silences what was sounding; without resume the piece stays stopped.
    player.playing = true;
    block();
    // The event count is tested first, so front() is not reached when the block is empty.
    EXPECT_TRUE (midi.getNumEvents() >= 48 && events.front().message.isAllNotesOff());
    EXPECT_FALSE (player.playing);
}

TEST_F (ExamplePlayerTest, CycleJumpsBackAWholeBlockToTheSameOffsetAfterItsStart)
{
    host.copyFromBundle (VEMO_SYNTH_RESOURCES, PIECE[0].midiFile);
    player.loadMIDI (PIECE[0].midiFile);
    // The cycle runs from the start of bar 2 to the start of bar 4, so it holds bars 2 and 3 and
    // lasts two bars, about 4.615 s.
    player.setCycle (2, 4);
    player.looping = true;

    const double blockSeconds = blockSize / rate;
    const double cycleLength = PIECE[0].barStart (4) - PIECE[0].barStart (2);
    // Half a block before the end, so the block about to be played reaches over it.
    player.setPosition ((float) (PIECE[0].barStart (4) - 0.5 * blockSeconds));
    // Read back rather than reused, because the position was narrowed to float on the way in and
    // the checks below need the time actually held.
    const double before = player.midiTime;
    player.playing = true;
    block();

    // The block is moved as a whole, not split at the end of the cycle: from about 6.9177 s back
    // to 2.3024 s, then on by one block to 2.3130 s. It therefore starts slightly before bar 2.
    EXPECT_NEAR (player.midiTime.load(), before - cycleLength + blockSeconds, 1e-9);
    EXPECT_EQ (player.midiSample.load(), (std::int64_t) (rate * (before - cycleLength)) + blockSize);

    // The notes of this block are those just before bar 4's start, moved to the same place in bar 2:
    // the file's notes from the same offset before bar 2, each at its own frame in the block.
    using Note = std::pair<int, int>; // frame in the block, note number
    std::vector<Note> played;
    for (const auto m : midi)
        if (m.getMessage().isNoteOn())
            played.push_back ({ m.samplePosition, m.getMessage().getNoteNumber() });

    juce::MidiFile file;
    juce::FileInputStream stream (host.folder.getChildFile (PIECE[0].midiFile));
    ASSERT_TRUE (file.readFrom (stream));
    file.convertTimestampTicksToSeconds();
    const auto notesFrom = [&] (double start)
    {
        std::vector<Note> notes;
        for (const auto* e : *file.getTrack (PIECE[0].track))
            if (e->message.isNoteOn() && e->message.getTimeStamp() >= start
                && e->message.getTimeStamp() < start + blockSeconds)
                notes.push_back ({ (int) ((e->message.getTimeStamp() - start) * rate), e->message.getNoteNumber() });
        std::sort (notes.begin(), notes.end());
        return notes;
    };
    const auto moved = notesFrom (before - cycleLength);
    // The comparison would prove nothing if there were no notes to find, or if the notes were the
    // same with and without the jump. These two checks rule that out.
    ASSERT_FALSE (moved.empty());
    ASSERT_NE (moved, notesFrom (before)) << "the two places must hold different notes to tell them apart";
    // Both lists are sorted because notes on the same frame may come in either order.
    std::sort (played.begin(), played.end());
    EXPECT_EQ (played, moved);
    EXPECT_TRUE (player.playing);
    EXPECT_LT (player.midiTime.load(), PIECE[0].barStart (4));
}

TEST_F (ExamplePlayerTest, SecondPieceTakesItsVelocitiesFromVolumeAndNeverPassesThePedalOn)
{
    const auto data = secondPiece();
    player.pieceIndex = 1;
    // The stream does not copy the data, so data has to stay alive while the piece is loaded.
    juce::MemoryInputStream in (data, false);
    player.loadMIDI (in);
    player.playing = true;
    // 200 blocks are about 2.1 s, twice the length of this piece, so the loop should end because
    // the player stops.
    for (int i = 0; i < 200 && player.playing; ++i)
        block();

    const auto notes = noteOns();
    ASSERT_EQ (notes.size(), 3u);
    // The volume in force when a note starts becomes its velocity: 64 at 0.1 s and 0.3 s, then 120
    // from 0.4 s on. The written 100, 30 and 10 are not used.
    EXPECT_EQ (notes[0].message.getVelocity(), 64);
    EXPECT_EQ (notes[1].message.getVelocity(), 64);
    EXPECT_EQ (notes[2].message.getVelocity(), 120);
    // Each lands on its own frame within the block (truncated, so a tick's rounding may take one off).
    EXPECT_NEAR ((double) notes[0].frame, 0.1 * rate, 1.0);
    EXPECT_NEAR ((double) notes[2].frame, 0.5 * rate, 1.0);

    int volume = 0;
    for (const auto& e : events)
    {
        EXPECT_FALSE (e.message.isSustainPedalOn() || e.message.isSustainPedalOff());
        EXPECT_FALSE (e.message.isMetaEvent());
        // Adds one for each volume message. Both of the file's are expected, so volume is passed
        // on as well as used for the velocities.
        volume += e.message.isController() && e.message.getControllerNumber() == 7;
    }
    EXPECT_EQ (volume, 2);
    EXPECT_FALSE (player.playing) << "the end of the piece stops it";
}

TEST_F (ExamplePlayerTest, ScriptedChangesMapOntoTheirControls)
{
    struct Case
    {
        int control, value;
        float expected; // NaN: left alone
    };
    const float untouched = std::nanf ("");
    // 101 on control 7 would be 1.01 and shows the cap. Controls 4 and 9 lie just outside the
    // scripted range on either side.
    const Case cases[] = { { 5, 127, 1.0f }, { 6, 0, 0.0f },         { 7, 101, 1.0f },     { 7, 50, 0.5f },
                           { 7, 100, 1.0f }, { 8, 64, 64 / 127.0f }, { 4, 10, untouched }, { 9, 10, untouched } };
    for (const auto& c : cases)
    {
        // Refilled for each case, so that a value left by the one before cannot pass for a result.
        host.controls.fill (untouched);
        player.setAutomation ({ {}, c.control, c.value, 0.0 });
        // NaN is not equal to itself, so an untouched control needs a test of its own.
        if (std::isnan (c.expected))
        {
            EXPECT_TRUE (std::isnan (host.controls[(size_t) c.control])) << c.control;
        }
        else
        {
            EXPECT_FLOAT_EQ (host.controls[(size_t) c.control], c.expected) << c.control << " " << c.value;
        }
    }
}

TEST_F (ExamplePlayerTest, AMissingPieceIsReportedAndADamagedOnePlaysNothing)
{
    const auto data = secondPiece();
    player.pieceIndex = 1;
    juce::MemoryInputStream in (data, false);
    player.loadMIDI (in);

    testing::internal::CaptureStdout();
    player.loadMIDI ("nowhere.mid");
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "ERROR: MIDI file not found.\n");

    player.playing = true;
    // 20 blocks are 10240 frames, about 0.21 s: long enough for the note at 0.1 s and too short
    // for the one at 0.3 s.
    for (int i = 0; i < 20; ++i)
        block();
    EXPECT_EQ (noteOns().size(), 1u) << "the previous piece is still loaded";

    // A file that isn't MIDI, or one cut short, leaves no piece: nothing plays and time stands still.
    const auto whole = host.folder.getChildFile ("cut.mid");
    // Half of the data keeps the start of a valid MIDI file but loses the end of it, unlike
    // noise.mid, which is wrong from its first bytes.
    whole.replaceWithData (data.getData(), data.getSize() / 2);
    host.folder.getChildFile ("noise.mid").replaceWithText ("RIFF this is not a piece");
    for (const char* name : { "cut.mid", "noise.mid" })
    {
        player.loadMIDI (name);
        // Forgets the notes of the piece played before, so that whatever is found afterwards comes
        // from the damaged file.
        events.clear();
        const double time = player.midiTime;
        player.playing = true;
        for (int i = 0; i < 50; ++i)
            block();
        EXPECT_TRUE (events.empty()) << name;
        EXPECT_EQ (player.midiTime.load(), time) << name;
    }
}

TEST_F (ExamplePlayerTest, ExampleAudioComesFromTheBundleAndAFailedLoadLeavesNone)
{
    host.copyFromBundle (VEMO_EFFECT_RESOURCES, "sine.wav");
    host.folder.getChildFile ("broken.wav").replaceWithText ("RIFF....WAVEfmt garbage");

    // A player of its own, built as an effect; the fixture's player is a synth. Both use the same
    // host and folder.
    ExamplePlayer effect (host, false);
    effect.prepareToPlay (blockSize, rate);

    ASSERT_TRUE (effect.loadResource ("sine.wav"));
    effect.transportSource.start();
    juce::AudioBuffer<float> input (3, blockSize);
    for (int i = 0; i < 4; ++i)
    {
        // The example is added to the input, so without clearing it the blocks would pile up on
        // each other. The single samples at frame 7 mark the input's own signal on the first and
        // third channels.
        input.clear();
        input.setSample (0, 7, 0.25f);
        input.setSample (2, 7, 0.5f);
        effect.renderExampleInput (buffer, input);
    }
    // Holds the last of the four blocks. 512 frames contain more than four periods of 440 Hz, so
    // the sine's peak of 0.5 is sure to fall near one of them.
    EXPECT_NEAR (buffer.getMagnitude (0, 0, blockSize), 0.5f, 0.02f) << "the sine plays on the left";
    EXPECT_NEAR (buffer.getMagnitude (1, 0, blockSize), 0.5f, 0.02f) << "a mono file is heard on both sides";
    // The input keeps its own signal and gets the example on top; the debug channel gets none.
    for (int s = 0; s < blockSize; ++s)
        ASSERT_FLOAT_EQ (input.getSample (0, s), buffer.getSample (0, s) + (s == 7 ? 0.25f : 0.0f)) << s;
    EXPECT_EQ (input.getMagnitude (2, 0, blockSize), 0.5f);

    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile.
    for (const char* name : { static_cast<const char*> (nullptr), "missing.wav", "broken.wav" })
    {
        // Loaded again on each pass, so that every failing load has a previous example to remove.
        ASSERT_TRUE (effect.loadResource ("sine.wav"));
        EXPECT_FALSE (effect.loadResource (name)) << (name ? name : "null");
        EXPECT_EQ (effect.transportSource.getTotalLength(), 0) << "the previous example is gone";
        effect.transportSource.start();
        buffer.clear();
        effect.renderExampleInput (buffer, input);
        EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
    }
}

TEST_F (ExamplePlayerTest, PlayingAPieceWithItsAccompanimentAllocatesNothingPerBlock)
{
    host.copyFromBundle (VEMO_SYNTH_RESOURCES, PIECE[0].midiFile);
    host.copyFromBundle (VEMO_SYNTH_RESOURCES, PIECE[1].midiFile);
    host.copyFromBundle (VEMO_SYNTH_RESOURCES, PIECE[1].exampleAudio);
    player.prepareToPlay (blockSize, rate);

    for (int index : { 0, 1 })
    {
        player.pieceIndex = index;
        player.loadMIDI (PIECE[index].midiFile);
        player.loadResource (PIECE[index].exampleAudio);
        player.setCurrentBar (3);
        player.resume = true;
        player.transportSource.start();

        // The first half second is played before counting starts, so that one-time allocations at
        // the start of playback are not charged to the blocks.
        for (int i = 0; i < 50; ++i) // under way
        {
            block();
            player.mixExampleAudio (buffer);
        }

        // Without this the test's own vector could grow during the count and be taken for an
        // allocation by the player.
        events.reserve (events.size() + 100000); // the test's own record of the MIDI
        // Must come after the reserve above, as it counts from its construction on.
        AllocationCounter allocations;
        for (int i = 0; i < 3000; ++i)
        {
            block();
            player.mixExampleAudio (buffer);
        }
        // Read before noteOns() is called, because that builds a vector and would add to the
        // count.
        EXPECT_EQ (allocations.count(), 0) << "piece " << index;
        EXPECT_TRUE (player.playing);
        EXPECT_GT (noteOns().size(), 50u);
        player.transportSource.stop();
    }
}
} // namespace
