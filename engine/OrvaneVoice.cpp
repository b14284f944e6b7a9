#include "engine/OrvaneVoice.h"

#include <cmath>

OrvaneVoice::OrvaneVoice (int voiceIndex, Library& owner)
    : index (voiceIndex)
    , library (&owner)
{
}

void OrvaneVoice::onStartNote (int pitch, float noteVelocity)
{
    if (callsNote())
        library->call (Library::Export::noteOnStart, "MyNote::onStartNote", note, pitch, noteVelocity);

    frequency = (float) juce::MidiMessage::getMidiNoteInHertz (pitch, 440.0);
    velocity = noteVelocity;
    phase = 0.0f;
    increment = (float) ((double) frequency * 2.0 * juce::MathConstants<double>::pi / getSampleRate());
}

bool OrvaneVoice::onStopNote (float noteVelocity)
{
    if (!callsNote())
        return true;
    bool stillActive = false;
    library->call (Library::Export::noteOnStop, "MyNote::noteOnStop", note, noteVelocity, &stillActive);
    return !stillActive;
}

void OrvaneVoice::onPitchWheel (int value)
{
    if (callsNote())
        library->call (Library::Export::noteOnPitchWheel, "MyNote::onPitchWheel", note, value);
}

void OrvaneVoice::onControlChange (int controller, int value)
{
    if (callsNote())
        library->call (Library::Export::noteOnControlChange, "MyNote::onControlChange", note, controller, value);
}

bool OrvaneVoice::process (float** channels, int, int samples, int)
{
    if (callsNote())
    {
        bool active = false;
        const auto result =
            library->call (Library::Export::noteProcess, "MyNote::process", note, channels, samples, &active);
        return result == Library::none && active;
    }

    for (int i = 0; i < samples; ++i)
    {
        const float s = std::sin (phase);
        phase += increment;
        if ((double) phase > 6.283185307179586)
            phase -= 6.2831855f;
        channels[0][i] = s * velocity;
        channels[1][i] = s * velocity;
    }
    return true;
}

void OrvaneVoice::reset() { renderBuffer.clear(); }
