#include "benchmarks/Figure.h"
#include "engine/player/ExamplePlayer.h"
#include "platform/PluginBundle.h"

#include <chrono>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int blocks = 2000; // about 11 seconds of the piece, five times over

struct BundleHost : ExamplePlayer::Host
{
    double getHostSampleRate() const override { return rate; }
    void setControl (int, float) override {}
    juce::File getResourcesFolder (const char*) const override
    {
        return juce::File (VEMO_PLUGINS_DIR).getChildFile ("Orvane.vst3/Contents/Resources");
    }
};

/** Microseconds of work per block, the best of a few passes. */
template <typename Work>
double blockMicroseconds (Work&& work)
{
    return Figures::bestMicroseconds (5, work) / blocks;
}

std::vector<Figure> measure()
{
    BundleHost host;
    ExamplePlayer player (host, true);
    player.prepareToPlay (blockSize, rate);
    player.pieceIndex = 1;
    player.loadMIDI (PIECE[1].midiFile);
    player.loadResource (PIECE[1].exampleAudio);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    int events = 0;

    // Ours: one block of the second piece with its accompaniment, as the audio thread plays it.
    // (Starting and stopping the transport stay outside: stopping waits for the audio thread.)
    player.setCurrentBar (2);
    player.resume = true;
    player.transportSource.start();
    const double ours = blockMicroseconds (
        [&]
        {
            for (int i = 0; i < blocks; ++i)
            {
                midi.clear();
                buffer.clear();
                {
                    ExamplePlayer::Block piece (player, buffer, midi);
                }
                events += midi.getNumEvents();
                player.mixExampleAudio (buffer);
            }
        });
    const bool stillPlaying = player.playing;
    player.transportSource.stop();
    if (!stillPlaying)
        return {};

    // The floor: the accompaniment decoded straight from its reader and the same amount of MIDI
    // handed over from memory, with no musical time, no script and no transport: what any player of
    // this material must at least do per block.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (host.getResourcesFolder (nullptr).getChildFile (PIECE[1].exampleAudio)));
    if (reader == nullptr)
        return {};
    const int eventsPerBlock = std::max (1, events / (5 * blocks));
    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    const auto start = (juce::int64) (PIECE[1].barStart (2) * reader->sampleRate);
    const double floor = blockMicroseconds (
        [&]
        {
            for (int i = 0; i < blocks; ++i)
            {
                midi.clear();
                for (int e = 0; e < eventsPerBlock; ++e)
                    midi.addEvent (note, e);
                reader->read (&buffer, 0, blockSize, start + (juce::int64) i * blockSize, true, true);
            }
        });

    return { { "example piece and its accompaniment, per block", "us", ours, floor, 1.5 } };
}

const Figures::Entry entry ("examples/player", measure);
} // namespace
