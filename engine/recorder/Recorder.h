#pragma once

#include "engine/recorder/RecordState.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

/** Records the processor's output into a 16-bit stereo WAV file, and measures impulse responses: after
    an impulse it records until the output has been quiet for a second and then ends by itself.

    The audio thread only copies samples into the writer's queue; the "Audio Recorder Thread" converts
    and writes them. One recording at a time. */
class Recorder
{
public:
    /** Frames queued between the audio thread and the recorder thread; a block that finds no room is
        missing from the file. */
    static constexpr int queuedFrames = 32768;
    static constexpr int streamBufferBytes = 32768;

    Recorder();
    ~Recorder();

    //==============================================================================
    // Message thread.

    /** Starts recording into the file at the given rate, finishing any running recording's file first.
        Returns false, changing nothing, when the rate is not above 0 or the file can't be written. */
    bool startRecording (const juce::File&, double sampleRate);

    /** Ends the recording: what is still queued is written and the file is closed. Also run by the audio
        thread when a measurement ends. */
    void stopRecording();

    /** Asks the next block to play an impulse and measure the response. Only when a recording runs;
        returns whether it did. */
    bool requestImpulseResponse();

    /** Whether the audio thread has a writer to record into. */
    bool isRecording() const noexcept { return activeWriter.load() != nullptr; }

    /** Ends the thread that writes the files; only for shutdown and tests. */
    juce::TimeSliceThread& getThread() noexcept { return recorderThread; }

    //==============================================================================
    // Audio thread, while holding writerLock.

    /** Effect build, before the mini plugin runs: when an impulse was requested, adds it to the first
        sample of input channels 0 and 1 and starts measuring. */
    void addImpulse (juce::AudioBuffer<float>& input);

    /** After the mini plugin ran: arms, writes the block's output channels 0 and 1, ends a measurement
        after a second of quiet, and turns the output heard during a measurement 20 dB down (the file
        keeps the full level). */
    void writeBlock (juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, double sampleRate);

    /** Held by the audio thread for its whole block and by the message thread to start or end a recording. */
    juce::CriticalSection writerLock;

    std::atomic<int> recordState{ RecordState::idle };

    /** Frames handed to the writer since the recording started. */
    double getRecordedSamples() const noexcept { return recordedSamples.load(); }

private:
    juce::TimeSliceThread recorderThread{ "Audio Recorder Thread" };
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> threadedWriter;
    std::atomic<juce::AudioFormatWriter::ThreadedWriter*> activeWriter{ nullptr };
    std::atomic<double> recordedSamples{ 0.0 };
    double lastSignal = 0.0; // recordedSamples after the last loud block of the measurement

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Recorder)
};
