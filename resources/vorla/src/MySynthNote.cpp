/*
 * Renders a note by bending the phase of one sine with another of the same frequency. onStart()
 * resets phases and starts both envelopes, process() adds the sound's blocks until the level
 * envelope is done.
 */
#include "MySynthNote.h"
#include "MySynth.h"

void MySynthNote::onStart (int pitch, float v)
{
    frequency = vorla::Pitch::toFrequency (float (pitch));
    velocity = v;
    carrier = modulator = 0.0f;
    level.start();
    shine.start();
}

bool MySynthNote::onStop (float)
{
    level.stop();
    shine.stop();
    return true; // sounds on through the release
}

bool MySynthNote::process (float** channels, int samples)
{
    // Copied in each block, so a dial turned now also changes notes already sounding.
    level.attack = shine.attack = synth.attack;
    level.release = shine.release = synth.release;
    shine.decay = 0.8f;
    shine.sustain = 0.2f;

    for (int i = 0; i < samples; ++i)
    {
        const float bend = synth.brightness * shine() * vorla::sin (modulator += frequency);
        const float out = vorla::sin ((carrier += frequency) + bend) * level() * velocity * synth.volume;
        channels[0][i] = out;
        channels[1][i] = out;
    }
    return !level.done();
}
