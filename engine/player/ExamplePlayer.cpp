/*
 * Plays example pieces within the audio callback: MIDI with scripted control changes, and looped
 * audio files mixed into a block. A Block object spans one audio block: it tries midiLock without
 * waiting, runs processMIDI while playing is set, and frees the lock in its destructor. Loading a
 * piece fills midiFile under the same lock. The position lives in two atomics, midiTime in seconds
 * for the notes and midiSample in frames for the script. setCurrentBar moves both and raises
 * restart, which the next Block turns into a notes-off burst.
 */
#include "engine/player/ExamplePlayer.h"

#include "engine/player/AutomationTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int maxExampleChannels = 2;

// Room for the notes-off burst of sendAllNotesOff on top of the densest block of a piece.
constexpr size_t spareMessages = 16 * 3;

bool isVolume (const juce::MidiMessage& m) { return m.isController() && m.getControllerNumber() == 7; }
bool isSustain (const juce::MidiMessage& m) { return m.isController() && m.getControllerNumber() == 64; }
} // namespace

ExamplePlayer::ExamplePlayer (Host& h, bool synth)
    : host (h)
    , isSynth (synth)
    , automation (AutomationTable::make())
{
    formatManager.registerBasicFormats();
    messages.reserve (spareMessages);
}

// The transport holds a plain pointer to readerSource, so it must let go before the members are
// destroyed.
ExamplePlayer::~ExamplePlayer() { transportSource.setSource (nullptr); }

const Piece& ExamplePlayer::piece() const noexcept
{
    // An index outside the table is clamped to the first or last piece.
    return PIECE[juce::jlimit (0, (int) std::size (PIECE) - 1, pieceIndex.load())];
}

//==============================================================================
void ExamplePlayer::loadMIDI (const char* name)
{
    const auto folder = host.getResourcesFolder (synthBundle);
    if (folder == juce::File() || name == nullptr)
        return;

    juce::FileInputStream stream (folder.getChildFile (name));
    if (!stream.openedOk())
    {
        std::fputs ("ERROR: MIDI file not found.\n", stdout);
        std::fflush (stdout);
        return;
    }
    loadMIDI (stream);
}

void ExamplePlayer::loadMIDI (juce::InputStream& stream)
{
    // Block only tries this lock, so the audio thread never waits for a load; it stops the piece
    // instead.
    const juce::ScopedLock sl (midiLock);

    midiFile.clear();
    if (!midiFile.readFrom (stream))
        midiFile.clear(); // a damaged file plays nothing rather than whatever half of it was read
    midiFile.convertTimestampTicksToSeconds();

    // A block can't hold more events than its whole track, so room for the longest track keeps
    // push_back in processMIDI from allocating.
    size_t densest = 0;
    for (int i = 0; i < midiFile.getNumTracks(); ++i)
        densest = std::max (densest, (size_t) midiFile.getTrack (i)->getNumEvents());
    messages.reserve (densest + spareMessages);

    // pieceIndex must already select the piece being loaded, because its tempo and metre turn the
    // script's positions into seconds.
    const auto& p = piece();
    if (p.scripted)
        for (auto& row : automation)
            row.seconds = row.time.time (p.tempo, p.beatsPerBar, p.beatUnit);
}

bool ExamplePlayer::loadResource (const char* name)
{
    // The transport lets go of the old source under its own lock before the source is deleted.
    transportSource.setSource (nullptr);
    readerSource.reset();

    // From here on, a failed load leaves the transport with no source rather than the old one.
    if (name == nullptr)
        return false;

    const auto folder = host.getResourcesFolder (isSynth ? synthBundle : effectBundle);
    if (folder == juce::File())
        return false;

    const auto file = folder.getChildFile (name);
    if (!file.existsAsFile())
        return false;

    auto* reader = formatManager.createReaderFor (file);
    if (reader == nullptr)
        return false;

    // Some decoders (MP3's) learn where each frame starts as playback first reaches it, growing
    // an index on the audio thread. One read at the very end builds the whole index here instead.
    if (reader->lengthInSamples > 0)
    {
        juce::AudioBuffer<float> last ((int) reader->numChannels, 1);
        reader->read (&last, 0, 1, reader->lengthInSamples - 1, true, true);
    }

    const auto rate = reader->sampleRate;
    // Passing true hands the reader over to the source, which deletes it.
    readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
    readerSource->setLooping (true);
    // With a read-ahead of 0 and no thread, the file is read during the audio callback. The file's
    // own rate lets the transport resample it to the host's.
    transportSource.setSource (readerSource.get(), 0, nullptr, rate, maxExampleChannels);
    return true;
}

//==============================================================================
void ExamplePlayer::setPosition (float seconds)
{
    const bool wasRunning = transportSource.isPlaying();
    transportSource.stop();

    // The block being played may be advancing the time right now; it only commits its advance when
    // nobody moved the position meanwhile (see processMIDI), so this write always wins.
    midiTime = (double) seconds;
    // The script is matched by frame and the notes by seconds, so both positions must move
    // together.
    midiSample = (std::int64_t) (host.getHostSampleRate() * (double) seconds);

    transportSource.setPosition ((double) seconds);
    if (wasRunning)
        transportSource.start();
}

void ExamplePlayer::setCurrentBar (int bar)
{
    setPosition ((float) piece().barStart (bar));

    if (piece().scripted)
        for (const auto& row : automation)
        {
            if (row.time.bar >= bar)
                break; // the table is sorted by time
            // Replaying the earlier rows in order leaves each control where it would stand had the
            // piece played up to this bar.
            setAutomation (row);
        }

    restart = true;
}

void ExamplePlayer::setCycle (int startBar, int endBar)
{
    // The cycle stops where endBar begins, so 5 and 9 repeat bars 5 to 8.
    cycleStart = piece().barStart (startBar);
    cycleEnd = piece().barStart (endBar);
}

void ExamplePlayer::prepareToPlay (int blockSize, double sampleRate)
{
    transportSource.prepareToPlay (blockSize, sampleRate);
    // Sized ahead so that mixExampleAudio can resize without allocating, as long as its blocks
    // have no more samples or channels than this.
    exampleAudio.setSize (maxExampleChannels, std::max (blockSize, 1), false, false, true);
}

void ExamplePlayer::releaseResources() { transportSource.releaseResources(); }

//==============================================================================
void ExamplePlayer::setAutomation (const Automation& row)
{
    switch (row.control)
    {
        case 5:
        case 6:
        case 8: host.setControl (row.control, (float) row.value / 127.0f); break;
        // Control 7 is full from 100 upwards: 42 gives 0.42 and 101 gives 1. The others divide by
        // 127, so they reach 1 at 127.
        case 7: host.setControl (row.control, row.value > 100 ? 1.0f : (float) row.value / 100.0f); break;
        default: break;
    }
}

void ExamplePlayer::sendAllNotesOff (juce::MidiBuffer& midi)
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        midi.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
        midi.addEvent (juce::MidiMessage::allSoundOff (channel), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 121, 0), 0);
    }
    // Callers that want playback to go on must set this again, as Block does for resume.
    playing = false;
}

void ExamplePlayer::processMIDI (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int trackOffset)
{
    messages.clear();

    const auto& p = piece();
    // A track index out of range gives null, and then the block adds no events and the position
    // stands still.
    const auto* track = midiFile.getTrack (trackOffset + pieceIndex.load());
    const int n = buffer.getNumSamples();
    const double rate = host.getHostSampleRate();

    if (track != nullptr && rate > 0.0)
    {
        const double blockSeconds = n / rate;

        // Work on copies and commit them only if the message thread didn't move the position while
        // this block was being worked out: a move must never be lost to the block's advance.
        const double oldTime = midiTime.load();
        const std::int64_t oldSample = midiSample.load();
        double time = oldTime;
        std::int64_t sample = oldSample;

        // The block that would reach the cycle's end is moved back as a whole. With a cycle from 2
        // to 10 s and a 10 ms block at 9.995 s, it starts at 1.995 s and runs past the cycle's
        // start.
        if (looping.load() && time + blockSeconds >= cycleEnd.load())
        {
            time -= cycleEnd.load() - cycleStart.load();
            sample = (std::int64_t) (rate * time);
        }

        const double start = time;
        const double end = start + blockSeconds;
        const std::int64_t firstFrame = sample;

        auto expectedTime = oldTime;
        midiTime.compare_exchange_strong (expectedTime, end);
        auto expectedSample = oldSample;
        midiSample.compare_exchange_strong (expectedSample, sample + n);

        // Past the last event the piece ends here, which also clears playing, so later blocks skip
        // this method.
        if (track->getEndTime() <= start)
        {
            sendAllNotesOff (midi);
        }
        else
        {
            if (p.scripted)
            {
                const auto frameOf = [rate] (const Automation& row)
                { return (std::int64_t) (std::int32_t) std::nearbyint (row.seconds * rate); };
                // The rows are in time order, so the block's rows are one run of the table.
                auto row = std::partition_point (automation.begin(), automation.end(),
                                                 [&] (const Automation& r) { return frameOf (r) < firstFrame; });
                // The range includes firstFrame but not firstFrame + n, so a row on the border of
                // two successive blocks is applied in the second one alone.
                for (; row != automation.end() && frameOf (*row) < firstFrame + n; ++row)
                    setAutomation (*row);
            }

            for (int i = track->getNextIndexAtTime (start); i < track->getNumEvents(); ++i)
            {
                const auto& source = track->getEventPointer (i)->message;
                const double t = source.getTimeStamp();
                if (t >= end)
                    break;
                if (t < start || source.isMetaEvent() || source.isSysEx() || isSustain (source))
                    continue;

                SortedMidiMessage m (source);
                // Turns seconds into an offset within the block: 0.0025 s after start at 48000 Hz
                // is sample 120. The cap keeps a rounded result inside the block, and an empty
                // block gives 0.
                m.setTimeStamp (std::min ((double) (int) ((t - start) * rate), (double) std::max (n - 1, 0)));

                // Events come in track order, so a note takes the latest volume before it: a
                // volume of 64 gives velocity 64 / 127. The volume message itself is still sent.
                if (isVolume (m))
                    velocity = m.getControllerValue();
                else if (p.velocityFollowsVolume && m.isNoteOn())
                    m.setVelocity ((float) velocity / 127.0f);

                messages.push_back (m);
            }
        }
    }

    // MidiBuffer puts events at the same sample in the order they are added, so this sort decides
    // which of them the synth gets first.
    std::sort (messages.begin(), messages.end());
    for (const auto& m : messages)
        midi.addEvent (m, (int) m.getTimeStamp());
}

//==============================================================================
ExamplePlayer::Block::Block (ExamplePlayer& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    : player (p)
{
    if (player.restart.exchange (false))
    {
        // The burst clears playing, so a restart without resume stops the piece, while one with
        // resume carries on from the new position.
        player.sendAllNotesOff (midi);
        if (player.resume.exchange (false))
            player.playing = true;
    }

    locked = player.midiLock.tryEnter();
    if (locked)
    {
        if (player.playing)
            player.processMIDI (buffer, midi, 0);
    }
    else if (player.playing)
    {
        // Playback doesn't pick up by itself once the load is done; it needs playing to be set
        // again.
        player.sendAllNotesOff (midi); // a piece is being loaded: stop rather than play half of it
    }

    // Comparing with the previous block sends this burst in the first block without playback, not
    // in each silent block after it.
    if (!player.playing && player.wasPlaying)
        player.sendAllNotesOff (midi);
    player.wasPlaying = player.playing;
}

ExamplePlayer::Block::~Block()
{
    // An exit without a successful tryEnter would unbalance the lock, hence the check.
    if (locked)
        player.midiLock.exit();
}

void ExamplePlayer::renderExampleInput (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& input)
{
    const juce::ScopedTryLock tl (transportLock);
    if (!tl.isLocked())
        return;

    // The transport overwrites buffer, which serves as the scratch space here; the example is then
    // added to what input already holds. When the lock is busy, both stay as they were.
    transportSource.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
    const int n = buffer.getNumSamples();
    for (int ch = 0; ch < std::min ({ maxExampleChannels, buffer.getNumChannels(), input.getNumChannels() }); ++ch)
        input.addFrom (ch, 0, buffer, ch, 0, n);
}

void ExamplePlayer::mixExampleAudio (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    exampleAudio.setSize (buffer.getNumChannels(), n, false, false, true);

    const juce::ScopedTryLock tl (transportLock);
    if (!tl.isLocked())
        return;

    // Rendered into exampleAudio first, because the transport overwrites its target and buffer
    // already holds sound to be kept.
    transportSource.getNextAudioBlock (juce::AudioSourceChannelInfo (exampleAudio));
    for (int ch = 0; ch < std::min (maxExampleChannels, buffer.getNumChannels()); ++ch)
        buffer.addFrom (ch, 0, exampleAudio, ch, 0, n);
}
