#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What one block of a plug-in sounds like: an effect's output for an input of 0.5, or the peak of
    a note that a synth starts at the block's start. The note is ended and faded out over the next
    blocks, so that the next call starts afresh. */
inline float heard (juce::AudioProcessor& processor, bool synth, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), synth ? 0.0f : 0.5f, blockSize);
    if (synth)
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    processor.processBlock (buffer, midi);
    const float level = synth ? buffer.getMagnitude (0, 0, blockSize) : buffer.getSample (0, blockSize / 2);
    midi.clear();
    if (synth)
        midi.addEvent (juce::MidiMessage::noteOff (1, 69), 0);
    for (int i = 0; i < 4; ++i)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
    }
    return level;
}
