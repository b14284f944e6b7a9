/*
 * Turns the framework's voice callbacks into the subclass's note hooks and mixes what it renders.
 * A block is written from index 0 of renderBuffer, then added to the output at startSample; idle
 * gates this, and startNote clears it.
 */
#include "engine/Voice.h"

#include "engine/SimpleSound.h"

Voice::Voice()
    : renderBuffer (2, 512)
{
}

void Voice::noteStopped (bool)
{
    clearCurrentNote();
    idle = true;
}

void Voice::reset()
{
    renderBuffer.clear();
    clearCurrentNote();
    idle = true;
}

void Voice::prepare (int channels, int samples) { renderBuffer.setSize (channels, samples, false, false, true); }

bool Voice::canPlaySound (juce::SynthesiserSound* sound) { return dynamic_cast<SimpleSound*> (sound) != nullptr; }

void Voice::startNote (int midiNote, float velocity, juce::SynthesiserSound*, int)
{
    onStartNote (midiNote, velocity);
    idle = false;
}

void Voice::stopNote (float velocity, bool allowTailOff)
{
    if (onStopNote (velocity))
        noteStopped (allowTailOff);
}

void Voice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // A mono output still gets two rendered channels; the loop below then adds only the first.
    const int channels = output.getNumChannels() >= 3 ? output.getNumChannels() : 2;
    if (idle)
        return;

    renderBuffer.setSize (channels, numSamples, false, false, true);
    // A note that writes nothing, or not every channel, adds silence rather than an old block.
    renderBuffer.clear();

    const bool goesOn =
        process (const_cast<float**> (renderBuffer.getArrayOfWritePointers()), channels, numSamples, startSample);
    // Voice::noteStopped leaves renderBuffer alone, so the note's last block is still added below.
    if (!goesOn)
        noteStopped (false);

    for (int c = 0; c < output.getNumChannels() && c < channels; ++c)
        output.addFrom (c, startSample, renderBuffer, c, 0, numSamples, 1.0f);
}
