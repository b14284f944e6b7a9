#pragma once

#include "engine/player/Automation.h"
#include "engine/player/Piece.h"
#include "engine/player/SortedMidiMessage.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <vector>

/** The processor's example material: the synth's two example pieces, which it plays through the
    synthesiser (the first one moving controls 5 to 8 from its script as it goes), and the example audio
    file that a looping transport plays in both builds.

    Loading and the position operations run on the message thread; processMIDI and the other per-block operations
    on the audio thread. The flags and times below are single atomic words that the window reads and
    writes directly. */
class ExamplePlayer
{
public:
    /** What the player needs from the processor that owns it. */
    struct Host
    {
        virtual ~Host() = default;

        /** The host's current sample rate, 0 before it prepared the processor. */
        virtual double getHostSampleRate() const = 0;

        /** Sets a control's value without calling the mini plugin or telling the host. */
        virtual void setControl (int index, float value) = 0;

        /** The Resources folder of the bundle with this identifier; an empty File when it can't be found. */
        virtual juce::File getResourcesFolder (const char* bundleIdentifier) const = 0;
    };

    static constexpr const char* synthBundle = "audio.vemo.synth";
    static constexpr const char* effectBundle = "audio.vemo.effect";

    /** The synth build plays pieces and mixes the example audio into its output; the effect build
        feeds the example audio to its mini plugin. */
    ExamplePlayer (Host&, bool isSynth);
    ~ExamplePlayer();

    //==============================================================================
    // Message thread.

    /** Loads an example piece from the synth bundle's Resources. A missing file is reported on the
        standard output and leaves the previous piece loaded. */
    void loadMIDI (const char* name);

    /** Replaces the piece with what the stream holds (nothing when it is no MIDI file). */
    void loadMIDI (juce::InputStream&);

    /** Makes a file of this build's Resources the example audio, ready but stopped. Null, a missing
        file or one that no format reads leaves no example audio and returns false. */
    bool loadResource (const char* name);

    /** Moves the piece and the example audio to a time, keeping the transport playing if it was. */
    void setPosition (float seconds);

    /** Moves to the first beat of a bar, brings the scripted controls to where they stand there and
        asks the next block to silence the notes that were sounding. */
    void setCurrentBar (int bar);

    /** The range that playback cycles over while looping is on. */
    void setCycle (int startBar, int endBar);

    void prepareToPlay (int blockSize, double sampleRate);
    void releaseResources();

    //==============================================================================
    // Audio thread.

    /** Adds one block of the piece to the MIDI buffer. Call only while holding the MIDI-file lock. */
    void processMIDI (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int trackOffset);

    /** Applies one scripted change to its control; controls other than 5 to 8 are ignored. */
    void setAutomation (const Automation&);

    /** All notes off, all sound off and a controller reset on every channel at the start of the block;
        the piece stops. */
    void sendAllNotesOff (juce::MidiBuffer&);

    /** The piece's part of one synth block, kept for as long as the voices render it: it handles a
        restart request, plays the piece's block (or stops it when the MIDI-file lock is busy) and
        silences the notes of a piece that stopped. The MIDI-file lock, when taken, is held until this
        object goes. */
    class Block
    {
    public:
        Block (ExamplePlayer&, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
        ~Block();

    private:
        ExamplePlayer& player;
        bool locked = false;

        JUCE_DECLARE_NON_COPYABLE (Block)
    };

    /** Effect build: the example audio replaces the block in the output buffer and is added to the
        mini plugin's input. Skipped for this block when the transport lock is busy. */
    void renderExampleInput (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& input);

    /** Synth build: the example audio is added on top of the output. Skipped for this block when the
        transport lock is busy. */
    void mixExampleAudio (juce::AudioBuffer<float>& buffer);

    /** The scripted control changes of the first piece, in order. */
    const std::vector<Automation>& getAutomation() const noexcept { return automation; }

    //==============================================================================
    // State shared with the window and the audio thread.

    std::atomic<int> pieceIndex{ 0 };
    std::atomic<bool> playing{ false };
    std::atomic<bool> looping{ false };
    std::atomic<bool> resume{ false };
    std::atomic<bool> restart{ false };

    std::atomic<double> midiTime{ 0.0 };
    std::atomic<std::int64_t> midiSample{ 0 };
    std::atomic<double> cycleStart{ 0.0 };
    std::atomic<double> cycleEnd{ 0.0 };

    juce::AudioTransportSource transportSource;

    /** Guards the piece and the times of the script; the audio thread only tries it. */
    juce::CriticalSection midiLock;

    /** Guards the example-audio render; only the audio thread takes it. */
    juce::CriticalSection transportLock;

private:
    const Piece& piece() const noexcept;

    Host& host;
    const bool isSynth;

    juce::AudioFormatManager formatManager;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;

    juce::MidiFile midiFile;
    std::vector<Automation> automation;

    // Audio-thread scratch, sized on the message thread so that no block allocates.
    std::vector<SortedMidiMessage> messages;
    juce::AudioBuffer<float> exampleAudio;
    int velocity = 127;
    bool wasPlaying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExamplePlayer)
};
