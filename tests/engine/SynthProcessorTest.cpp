/*
 * Feeds blocks to a synth processor and checks what comes back, first with example audio and a
 * recording, then with the processing handed to a debug host over shared memory. In the linked
 * tests the processor lists its calls in the shared state and signals a request; a second thread
 * carries them out on the shared audio, logs them and signals the reply. The host is declared
 * after the processor and so dies first, which is why these tests end by detaching it with
 * setDebug (nullptr).
 */
#include "engine/Orvane.h"
#include "engine/PluginAudioProcessor.h"
#include "tests/engine/MiniPluginFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

/** The synth processor with the compiled test synth as its mini plugin. */
struct SynthProcessor
{
    explicit SynthProcessor (int blockSize)
    {
        // Comes before the processor is made, which loads its mini plugin during construction;
        // nothing later here loads one.
        plugins.install ("Synth", "MySynth");
        processor = std::make_unique<PluginAudioProcessor> (IPlugin::Synth);
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
    }

    // Declared first so that it is destroyed last: the processor is gone before its folder is
    // deleted.
    MiniPluginFolder plugins;
    std::unique_ptr<PluginAudioProcessor> processor;
};

/** Stands in for the debug host on a thread of its own: it answers each request as the real one
    does, each note adding 0.5 where it sounds, and notes what it was asked. */
class FakeDebugHost
{
public:
    // The process id in the name keeps test programs that run side by side apart. The thread
    // starts only if the memory was created, as run() uses it at once.
    FakeDebugHost()
        : memory (("VemoTest" + std::to_string (::getpid())).c_str())
    {
        created = memory.create();
        if (created)
            thread = std::thread ([this] { run(); });
    }

    // Joins before any member goes, since the thread uses the memory, the lock and the record
    // until run() returns.
    ~FakeDebugHost()
    {
        done = true;
        if (thread.joinable())
            thread.join();
    }

    struct Seen
    {
        std::vector<int> processes; // each process call's sample count
        int noteProcesses = 0;
        int overruns = 0; // note calls reaching outside the records
    };

    Seen seen()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return record;
    }

    bool created = false;
    Debug::SharedMemory<Debug::State> memory;

private:
    void run()
    {
        while (!done)
        {
            // The timeout lets the loop look at done again; with an endless wait the destructor's
            // join would hang once no more requests came.
            if (!memory.request.wait (20))
                continue;
            answer (*memory.state);
            // Signalled after the answer is complete, so the audio and the record are both up to
            // date when the processor carries on.
            memory.reply.signal();
        }
    }

    void answer (Debug::State& state)
    {
        const std::lock_guard<std::mutex> guard (lock);
        auto& audio = state.currentAudio();
        for (int k = 0; k < state.callCount; ++k)
        {
            const auto& call = state.calls[k];
            if (call.kind == Debug::State::CallKind::synthProcess)
                record.processes.push_back (call.index);
            if (call.kind != Debug::State::CallKind::noteProcess)
                continue;
            ++record.noteProcesses;
            const int start = call.get<int32_t> (8);
            const int count = call.get<int32_t> (12);
            // Counted and skipped instead of written, so a wrong range shows up as a failed
            // expectation in the test.
            if (start < 0 || count < 0 || start + count > Debug::State::maxFrames)
            {
                ++record.overruns;
                continue;
            }
            for (int i = start; i < start + count; ++i)
            {
                audio.left[i] += 0.5f;
                audio.right[i] += 0.5f;
            }
        }
    }

    std::thread thread;
    std::atomic<bool> done{ false };
    std::mutex lock;
    Seen record;
};

TEST (SynthExampleAudioTest, IsHeardOnTopOfTheOutputButNeitherProcessedNorRecorded)
{
    constexpr int frames = 480;
    SynthProcessor synth (frames);
    ASSERT_TRUE (synth.plugins.writeExampleAudio ("constant.wav", 0.25f, 48000));
    auto& p = *synth.processor;
    p.setParameter (0, 0.5f); // the test synth halves its input
    ASSERT_TRUE (p.player.loadResource ("constant.wav"));
    p.player.transportSource.start();

    const auto file = synth.plugins.folder.getChildFile ("take.wav");
    ASSERT_TRUE (p.recorder.startRecording (file, rate));
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, frames);
    constexpr int blocks = 4;
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.125f, frames);
        midi.clear();
        p.processBlock (buffer, midi);
        // 0.125 halved is 0.0625, and the example audio then adds 0.25, which makes 0.3125. Had it
        // gone through the synth as well, the result would be 0.1875.
        EXPECT_FLOAT_EQ (buffer.getSample (0, 10), 0.3125f);
        EXPECT_FLOAT_EQ (buffer.getSample (1, frames - 1), 0.3125f);
    }
    p.recorder.stopRecording();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, blocks * frames);
    juce::AudioBuffer<float> recorded (2, blocks * frames);
    reader->read (&recorded, 0, blocks * frames, 0, true, true);
    const auto range = recorded.findMinMax (0, 0, blocks * frames);
    // Lowest and highest sample both lie at 0.0625, so the whole left channel holds the synth's
    // output without the 0.25. The tolerance is one step of a 16-bit sample.
    EXPECT_NEAR (range.getStart(), 0.0625f, 1.0f / 32767.0f);
    EXPECT_NEAR (range.getEnd(), 0.0625f, 1.0f / 32767.0f);
}

TEST (SynthDebugLinkTest, ABlockLongerThanTheSharedRecordsGoesOverInPiecesAndComesBackWhole)
{
    constexpr int frames = 40000, noteAt = 20000;
    SynthProcessor synth (frames);
    FakeDebugHost host;
    ASSERT_TRUE (host.created);
    synth.processor->getSynth()->setDebug (&host.memory);

    juce::AudioBuffer<float> buffer (2, frames);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), noteAt);
    synth.processor->processBlock (buffer, midi);

    const auto seen = host.seen();
    // 40000 samples make two pieces of 16384 and a rest of 7232.
    EXPECT_EQ (seen.processes, (std::vector<int>{ 16384, 16384, frames - 2 * 16384 }));
    EXPECT_EQ (seen.overruns, 0);
    // The second piece begins at 16384, so the note starts at its sample 3616; the first piece has
    // no note call.
    EXPECT_EQ (seen.noteProcesses, 2); // the note sounds in the second and the third piece

    int wrong = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            wrong += buffer.getSample (c, i) != (i < noteAt ? 0.0f : 0.5f) ? 1 : 0;
    EXPECT_EQ (wrong, 0) << "every sample comes from the debug host, the note from where it starts";

    synth.processor->getSynth()->setDebug (nullptr);
}

TEST (SynthDebugLinkTest, WhileStoppedBlocksPassThroughAndTheNextOneStartsTheVoicesAfresh)
{
    constexpr int frames = 256;
    SynthProcessor synth (frames);
    FakeDebugHost host;
    ASSERT_TRUE (host.created);
    synth.processor->getSynth()->setDebug (&host.memory);
    auto& state = *host.memory.state;

    juce::AudioBuffer<float> buffer (2, frames);
    juce::MidiBuffer midi;
    buffer.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    synth.processor->processBlock (buffer, midi);
    EXPECT_EQ (host.seen().noteProcesses, 1);
    EXPECT_EQ (buffer.getSample (0, 100), 0.5f);

    // Stopped at a breakpoint: nothing waits for the debug host and the host's samples stay.
    state.setFlags (Debug::State::stopped);
    for (int i = 0; i < 3; ++i)
    {
        // A value other than zero tells an untouched buffer from a cleared one.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.125f, frames);
        midi.clear();
        synth.processor->processBlock (buffer, midi);
        EXPECT_EQ (buffer.getSample (0, 0), 0.125f);
        EXPECT_EQ (buffer.getSample (1, frames - 1), 0.125f);
    }
    EXPECT_EQ (host.seen().processes.size(), 1u);

    // Resumed: the note that sounded before the stop is gone.
    state.clearFlags (Debug::State::stopped);
    buffer.clear();
    midi.clear();
    synth.processor->processBlock (buffer, midi);
    const auto seen = host.seen();
    EXPECT_EQ (seen.processes.size(), 2u);
    // No note-off was sent, so a voice carried over from before the stop would raise this to 2 and
    // leave 0.5 in the buffer.
    EXPECT_EQ (seen.noteProcesses, 1);
    EXPECT_EQ (buffer.getMagnitude (0, frames), 0.0f);

    synth.processor->getSynth()->setDebug (nullptr);
}
} // namespace
