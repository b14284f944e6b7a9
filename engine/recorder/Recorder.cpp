#include "engine/recorder/Recorder.h"

namespace
{
constexpr float loud = 0.01f;           // a measurement is over after a second below this
constexpr float measurementGain = 0.1f; // what the listener hears of a measurement
} // namespace

Recorder::Recorder() { recorderThread.startThread(); }

Recorder::~Recorder()
{
    stopRecording();
    recorderThread.stopThread (2000);
}

bool Recorder::startRecording (const juce::File& file, double sampleRate)
{
    if (!(sampleRate > 0.0))
        return false;

    // A file that can't be removed would be appended to, leaving a header in the middle of old data.
    if (!file.deleteFile())
        return false;

    auto stream = std::make_unique<juce::FileOutputStream> (file, streamBufferBytes);
    if (!stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    auto* writer = wav.createWriterFor (stream.get(), sampleRate, 2, 16, {}, 0);
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    auto next = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (writer, recorderThread, queuedFrames);

    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> previous;
    {
        const juce::ScopedLock sl (writerLock);
        previous = std::move (threadedWriter);
        threadedWriter = std::move (next);
        activeWriter = threadedWriter.get();
        recordState = RecordState::armed;
        recordedSamples = 0.0;
        lastSignal = 0.0;
    }
    previous.reset(); // finishes the previous file, outside the lock
    return true;
}

void Recorder::stopRecording()
{
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> finished;
    {
        const juce::ScopedLock sl (writerLock);
        activeWriter = nullptr;
        finished = std::move (threadedWriter);
    }
    finished.reset(); // writes what is still queued and closes the file
    recordState = RecordState::idle;
}

bool Recorder::requestImpulseResponse()
{
    const juce::ScopedLock sl (writerLock);
    if (activeWriter.load() == nullptr)
        return false;
    recordState = RecordState::impulseRequested;
    return true;
}

void Recorder::addImpulse (juce::AudioBuffer<float>& input)
{
    if (recordState.load() != RecordState::impulseRequested || activeWriter.load() == nullptr)
        return;
    if (input.getNumSamples() > 0)
    {
        for (int ch = 0; ch < juce::jmin (2, input.getNumChannels()); ++ch)
            input.getWritePointer (ch)[0] += 1.0f; // also marks the buffer not clear
    }
    recordState = RecordState::measuring;
}

void Recorder::writeBlock (juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, double sampleRate)
{
    auto* writer = activeWriter.load();
    if (writer == nullptr)
        return;

    const int n = output.getNumSamples();
    int state = recordState.load();

    if (state == RecordState::armed && input.getMagnitude (0, input.getNumSamples()) > 0.0f)
        recordState = state = RecordState::recording;

    if (state >= RecordState::recording && output.getNumChannels() > 0)
    {
        const float* channels[] = { output.getReadPointer (0),
                                    output.getReadPointer (juce::jmin (1, output.getNumChannels() - 1)) };
        writer->write (channels, n); // a full queue drops the block; the count still moves on
        recordedSamples = recordedSamples.load() + n;
    }

    if (state == RecordState::measuring)
    {
        if (output.getMagnitude (0, n) > loud)
        {
            lastSignal = recordedSamples.load();
        }
        else if (recordedSamples.load() >= lastSignal + sampleRate)
        {
            stopRecording();
            recordState = RecordState::measurementComplete;
            output.applyGain (measurementGain);
            return;
        }
    }

    if (state >= RecordState::impulseRequested)
        output.applyGain (measurementGain);
}
