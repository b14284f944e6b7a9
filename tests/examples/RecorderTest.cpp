/*
 * Drives a recorder by hand, block by block, and compares the WAV files it leaves with the audio
 * that was fed in, then checks how finished recordings are named and moved. The recorder tests go
 * through startRecording(), optionally requestImpulseResponse(), and then writeBlock() under
 * writerLock, and follow recordState along the way. Files are read back through open() and
 * readWhole() once the recorder has finished with them. The RecordingFiles tests need no recorder
 * and work on plain files in a temporary folder. One of them lowers a limit of the whole process
 * for a moment and has to put it back.
 */
#include "engine/recorder/Recorder.h"
#include "engine/recorder/RecordingFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
// A low rate keeps each whole measurement within the writer's queue, so no block is ever dropped.
constexpr double rate = 8000.0;
// 60 ms at 8000 Hz. A second is 8000 / 480 = 16.67 blocks, not a whole number, so the tests that
// wait for a second of silence round up to the block that completes it.
constexpr int blockSize = 480;

// createTempFile() only picks an unused name, so the constructor has to create the folder itself.
// The destructor removes it with everything inside, also when an ASSERT leaves the test early.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("recordings");
};

// Returns null when the file cannot be opened or is not a readable WAV. Passing false to
// createReaderFor() leaves the stream with the caller on failure, so the unique_ptr still deletes
// it then; only a reader that was really made takes it over.
std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return nullptr;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.get(), false));
    if (reader != nullptr)
        stream.release(); // the reader owns it now
    return reader;
}

// A file that cannot be read gives an empty buffer, just as a WAV without frames does, so callers
// see 0 samples in both cases. Samples come back as floats, whatever the bit depth of the file.
juce::AudioBuffer<float> readWhole (const juce::File& file)
{
    auto reader = open (file);
    juce::AudioBuffer<float> result;
    if (reader == nullptr)
        return result;
    result.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&result, 0, (int) reader->lengthInSamples, 0, true, true);
    return result;
}

/** Plays blocks through the recorder the way the audio callback does: input first, then the output
    that the mini plugin made of it. */
struct Block
{
    // Input channels 0 and 1 carry the signal and channel 2 is the debug channel. A new
    // AudioBuffer has undefined contents, so a test must clear or fill both buffers before their
    // first use.
    juce::AudioBuffer<float> input{ 3, blockSize };
    juce::AudioBuffer<float> output{ 2, blockSize };

    void run (Recorder& recorder)
    {
        // The lock is held around writeBlock() just as the measurement tests hold it around their
        // calls.
        const juce::ScopedLock sl (recorder.writerLock);
        recorder.writeBlock (output, input, rate);
    }
};

// The order of the members matters: file is built from temp.folder, and destruction runs
// backwards, so the recorder is gone before its folder is deleted. GoogleTest makes a new fixture
// for each test, so no recorder state carries over.
class RecorderTest : public testing::Test
{
protected:
    TempFolder temp;
    Recorder recorder;
    juce::File file = temp.folder.getChildFile ("out.wav");
};

//==============================================================================
TEST_F (RecorderTest, ARecordingHoldsTheOutputFromTheFirstAudibleBlockWithin16BitRounding)
{
    ASSERT_TRUE (recorder.startRecording (file, rate));
    EXPECT_EQ (recorder.recordState.load(), RecordState::armed);

    Block b;
    juce::Random random (7);
    // Collects what the file should hold, starting from zero frames. The five silent blocks are
    // never added, so a recorder that wrote them would give 65 * 480 = 31200 frames in place of
    // 28800.
    juce::AudioBuffer<float> expected (2, 0);
    const int silentBlocks = 5, blocks = 60; // 60 blocks fit the queue, so none may be missing
    for (int i = 0; i < silentBlocks + blocks; ++i)
    {
        b.input.clear();
        b.output.clear();
        if (i >= silentBlocks)
        {
            // The very first audible block has a single quiet sample on the debug channel only.
            if (i == silentBlocks)
                b.input.setSample (2, blockSize - 1, 1.0e-6f);
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < blockSize; ++s)
                    b.output.setSample (ch, s, (random.nextFloat() * 2.0f - 1.0f) * (ch == 0 ? 0.9f : 0.3f));
            // The buffer grows by one block at a time; the last argument of setSize() keeps the
            // frames gathered so far.
            const int at = expected.getNumSamples();
            expected.setSize (2, at + blockSize, true);
            for (int ch = 0; ch < 2; ++ch)
                expected.copyFrom (ch, at, b.output, ch, 0, blockSize);
        }
        // Copied before the recorder gets the block, because writeBlock() can change the output in
        // place, as it does during a measurement. A change of level here would show as a different
        // channel maximum.
        const juce::AudioBuffer<float> heard (b.output);
        b.run (recorder);
        EXPECT_EQ (recorder.recordState.load(), i < silentBlocks ? RecordState::armed : RecordState::recording);
        for (int ch = 0; ch < 2; ++ch) // an ordinary recording leaves the output as it is
            EXPECT_EQ (juce::FloatVectorOperations::findMaximum (heard.getReadPointer (ch), blockSize),
                       juce::FloatVectorOperations::findMaximum (b.output.getReadPointer (ch), blockSize));
    }
    EXPECT_EQ (recorder.getRecordedSamples(), (double) blocks * blockSize);
    recorder.stopRecording();
    EXPECT_EQ (recorder.recordState.load(), RecordState::idle);

    auto reader = open (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, rate);
    // Closes the first reader before readWhole() opens the same file again.
    reader.reset();

    const auto recorded = readWhole (file);
    ASSERT_EQ (recorded.getNumSamples(), expected.getNumSamples()) << "a block is missing or extra";
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < expected.getNumSamples(); ++s)
            worst = std::max (worst, std::abs (recorded.getSample (ch, s) - expected.getSample (ch, s)));
    // The allowance is one 16-bit step, about 0.00003 of full scale.
    EXPECT_LE (worst, 1.0f / 32767.0f);
}

TEST_F (RecorderTest, AMeasurementRecordsTheResponseAtFullLevelAndEndsASecondAfterItDiesAway)
{
    // The effect under test: the input plus echoes at 0.25 s and 1 s, the later one quieter.
    const int firstEcho = (int) (0.25 * rate), secondEcho = (int) (1.0 * rate);
    // A ring of 8001 samples, one more than the longest delay. At a delay of 8000, ago() reads
    // index head + 1, the oldest sample; with only 8000 entries it would wrap round to the sample
    // just written. The line is not cleared between rounds: the first round feeds more than 8001
    // zeros after its impulse, which empties it.
    std::vector<float> line ((size_t) secondEcho + 1, 0.0f);
    size_t head = 0;
    const auto effect = [&] (Block& b)
    {
        for (int s = 0; s < blockSize; ++s)
        {
            line[head] = b.input.getSample (0, s);
            const auto ago = [&] (int d) { return line[(head + line.size() - (size_t) d) % line.size()]; };
            const float y = ago (0) + 0.5f * ago (firstEcho) + 0.02f * ago (secondEcho);
            b.output.setSample (0, s, y);
            b.output.setSample (1, s, y);
            head = (head + 1) % line.size();
        }
    };

    for (int round = 0; round < 2; ++round) // a second measurement right after the first behaves alike
    {
        const auto target = temp.folder.getChildFile ("ir" + juce::String (round) + ".wav");
        ASSERT_TRUE (recorder.startRecording (target, rate));
        ASSERT_TRUE (recorder.requestImpulseResponse());
        EXPECT_EQ (recorder.recordState.load(), RecordState::impulseRequested);

        Block b;
        int blocks = 0;
        float loudestHeard = 0.0f;
        // The limit on blocks turns a measurement that never ends into a failed assertion below
        // instead of a hanging test.
        while (recorder.recordState.load() != RecordState::measurementComplete && blocks < 10000)
        {
            b.input.clear();
            {
                // One lock spans the impulse, the effect and the write, so the block stays whole
                // towards anything else that takes writerLock.
                const juce::ScopedLock sl (recorder.writerLock);
                recorder.addImpulse (b.input);
                // addImpulse() puts a single full-scale sample at the start of the first block, on
                // the two signal channels but not on the debug channel, and moves the state on to
                // measuring.
                if (blocks == 0)
                {
                    EXPECT_EQ (b.input.getSample (0, 0), 1.0f);
                    EXPECT_EQ (b.input.getSample (1, 0), 1.0f);
                    EXPECT_EQ (b.input.getSample (2, 0), 0.0f);
                    EXPECT_EQ (recorder.recordState.load(), RecordState::measuring);
                }
                effect (b);
                recorder.writeBlock (b.output, b.input, rate);
            }
            // Taken after writeBlock(), which lowers the output in place once it has the response
            // for the file. The impulse of 1.0 is therefore heard as 0.1, while the file keeps
            // 1.0.
            loudestHeard = std::max (loudestHeard, b.output.getMagnitude (0, blockSize));
            ++blocks;
        }
        ASSERT_EQ (recorder.recordState.load(), RecordState::measurementComplete);
        // The recorder has ended the recording by itself, so the file can be read without a call
        // to stopRecording().
        EXPECT_FALSE (recorder.isRecording());
        EXPECT_FLOAT_EQ (loudestHeard, 0.1f) << "the listener hears the measurement 20 dB down";

        // The last block above 0.01 holds the echo at 1 s (0.02); the measurement ends a second of
        // frames after it, with the block that reaches that count.
        const int lastLoudBlock = secondEcho / blockSize;
        const double lastSignal = (lastLoudBlock + 1) * (double) blockSize;
        const int expectedBlocks = (int) std::ceil ((lastSignal + rate) / blockSize);
        EXPECT_EQ (blocks, expectedBlocks);

        const auto recorded = readWhole (target);
        ASSERT_EQ (recorded.getNumSamples(), expectedBlocks * blockSize);
        EXPECT_NEAR (recorded.getSample (0, 0), 1.0f, 1.0e-4f);
        EXPECT_NEAR (recorded.getSample (1, firstEcho), 0.5f, 1.0e-4f);
        EXPECT_NEAR (recorded.getSample (0, secondEcho), 0.02f, 1.0e-4f);
        // Between the peaks the file must be silent: frames 1 to 1999 here, and 2001 to 7999 on
        // the next line.
        EXPECT_LT (recorded.getMagnitude (0, 1, firstEcho - 1), 1.0e-4f);
        EXPECT_LT (recorded.getMagnitude (0, firstEcho + 1, secondEcho - firstEcho - 1), 1.0e-4f);
        recorder.recordState = RecordState::idle; // the window acknowledges the result
    }
}

// No block is ever loud here, so the second counts from the start: 16.67 blocks round up to 17,
// which makes 8160 frames.
TEST_F (RecorderTest, AMeasurementOfASilentEffectEndsAfterOneSecond)
{
    ASSERT_TRUE (recorder.startRecording (file, rate));
    ASSERT_TRUE (recorder.requestImpulseResponse());
    Block b;
    b.output.clear();
    int blocks = 0;
    while (recorder.recordState.load() != RecordState::measurementComplete && blocks < 1000)
    {
        // addImpulse() writes into the input, so it is emptied before each block.
        b.input.clear();
        const juce::ScopedLock sl (recorder.writerLock);
        recorder.addImpulse (b.input);
        b.output.clear();
        recorder.writeBlock (b.output, b.input, rate);
        ++blocks;
    }
    const int expected = (int) std::ceil (rate / blockSize); // the block that reaches a second of frames
    EXPECT_EQ (blocks, expected);
    EXPECT_EQ (readWhole (file).getNumSamples(), expected * blockSize);
}

TEST_F (RecorderTest, ARecordingThatCannotStartChangesNothing)
{
    // Set to something other than idle, so that a failed start which resets the state would be
    // noticed.
    recorder.recordState = RecordState::measurementComplete;
    const auto notAFolder = temp.folder.getChildFile ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    const auto busy = temp.folder.getChildFile ("busy");
    // create() makes the missing parent folder too, so "busy" becomes a folder that is not empty.
    ASSERT_TRUE (busy.getChildFile ("inside").create());

    struct Case
    {
        const char* what;
        juce::File file;
        double sampleRate;
    };
    const Case cases[] = { { "no sample rate yet", file, 0.0 },
                           { "a folder that does not exist", temp.folder.getChildFile ("no/such/out.wav"), rate },
                           { "a path under a plain file", notAFolder.getChildFile ("out.wav"), rate },
                           { "a folder in the file's place", busy, rate } };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (recorder.startRecording (c.file, c.sampleRate)) << c.what;
        EXPECT_FALSE (recorder.isRecording()) << c.what;
        EXPECT_EQ (recorder.recordState.load(), RecordState::measurementComplete) << c.what;
        // With no recording running there is nothing to turn into a measurement, so the request is
        // refused.
        EXPECT_FALSE (recorder.requestImpulseResponse()) << c.what;
    }
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (busy.getChildFile ("inside").exists()) << "nothing was deleted to make room";
}

TEST_F (RecorderTest, StartingASecondRecordingFinishesTheFirstFile)
{
    ASSERT_TRUE (recorder.startRecording (file, rate));
    Block b;
    b.input.clear();
    b.input.setSample (0, 0, 0.5f);
    b.output.clear();
    b.output.setSample (0, 3, 0.25f);
    for (int i = 0; i < 10; ++i)
        b.run (recorder);

    const auto second = temp.folder.getChildFile ("second.wav");
    // Called without stopRecording() in between: starting again must itself complete the first
    // file, and the count of recorded samples goes back to 0.
    ASSERT_TRUE (recorder.startRecording (second, rate));
    EXPECT_EQ (recorder.recordState.load(), RecordState::armed);
    EXPECT_EQ (recorder.getRecordedSamples(), 0.0);

    const auto first = readWhole (file);
    ASSERT_EQ (first.getNumSamples(), 10 * blockSize);
    // Frame 4323 lies in the tenth and last block, so this shows that the end of the first file
    // was written out as well.
    EXPECT_NEAR (first.getSample (0, 9 * blockSize + 3), 0.25f, 1.0e-4f);

    recorder.stopRecording();
    recorder.stopRecording(); // again, while idle
    EXPECT_EQ (recorder.recordState.load(), RecordState::idle);
    EXPECT_EQ (readWhole (second).getNumSamples(), 0) << "nothing audible reached it";
}

//==============================================================================
TEST (RecordingFiles, NamesAreNumberedFromTwoWhenTaken)
{
    // The choice depends on what exists in the folder, so each name is created before the next one
    // is asked for. The plain name counts as the first, which is why the numbers begin at 2.
    TempFolder temp;
    EXPECT_EQ (RecordingFiles::numbered (temp.folder, "RecordedOutput", ".wav").getFileName(), "RecordedOutput.wav");
    temp.folder.getChildFile ("RecordedOutput.wav").create();
    EXPECT_EQ (RecordingFiles::numbered (temp.folder, "RecordedOutput", ".wav").getFileName(),
               "RecordedOutput (2).wav");
    temp.folder.getChildFile ("RecordedOutput (2).wav").create();
    EXPECT_EQ (RecordingFiles::numbered (temp.folder, "RecordedOutput", ".wav").getFileName(),
               "RecordedOutput (3).wav");
}

TEST (RecordingFiles, ASavedRecordingReplacesTheDestinationAndGoes)
{
    TempFolder temp;
    const auto recording = temp.folder.getChildFile ("RecordedOutput.wav");
    const auto destination = temp.folder.getChildFile ("keep.wav");
    recording.replaceWithText ("the new take");
    destination.replaceWithText ("an older take");

    EXPECT_TRUE (RecordingFiles::save (recording, destination));
    EXPECT_FALSE (recording.exists());
    EXPECT_EQ (destination.loadFileAsString(), "the new take");
    // Only the destination may remain; hidden files are left out of this count.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
               1);
}

TEST (RecordingFiles, AFailedSaveKeepsTheRecordingAndWhatWasAtTheDestination)
{
    TempFolder temp;
    const auto recording = temp.folder.getChildFile ("RecordedOutput.wav");
    // Four times the limit of 64 KiB set below, so a full copy cannot succeed. Both files are
    // written before the limit drops, since it would stop this write as well.
    juce::MemoryBlock take (256 * 1024);
    take.fillWith (0x5a);
    recording.replaceWithData (take.getData(), take.getSize());
    const auto destination = temp.folder.getChildFile ("keep.wav");
    destination.replaceWithText ("an older take");

    // The disk fills up half-way through the copy: writes beyond 64 KiB fail for this process.
    rlimit before{};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. While it is ignored, a write beyond the limit returns
    // an error instead, which save() can then report.
    auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the handler are back, so the checks
    // run under normal conditions. The limit is restored first, while the signal is still ignored.
    const bool saved = RecordingFiles::save (recording, destination);
    setrlimit (RLIMIT_FSIZE, &before);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    EXPECT_EQ (recording.getSize(), (juce::int64) take.getSize());
    EXPECT_EQ (destination.loadFileAsString(), "an older take");
    // Hidden files count here too: the recording and the old take are the two.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "no half copy is left";

    // Neither does a destination that cannot be written to at all lose anything.
    const auto nowhere = temp.folder.getChildFile ("no/such/folder.wav");
    // The limit is back to normal by now, so this failure comes from the missing folder alone.
    EXPECT_FALSE (RecordingFiles::save (recording, nowhere));
    EXPECT_TRUE (recording.existsAsFile());
}
} // namespace
