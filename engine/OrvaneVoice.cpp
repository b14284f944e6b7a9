#include "engine/OrvaneVoice.h"

#include <cmath>

OrvaneVoice::OrvaneVoice (int voiceIndex, Library& owner)
    : Debug::Instance (nullptr)
    , index (voiceIndex)
    , library (&owner)
{
}

void OrvaneVoice::onStartNote (int pitch, float noteVelocity)
{
    // While linked the debug host has the note; a call that finds the queue full is dropped.
    if (isLinked())
    {
        if (auto* call = queueCall (Debug::State::CallKind::noteStart, index))
        {
            call->put (8, (int32_t) pitch);
            call->put (12, noteVelocity);
        }
    }
    else if (callsNote())
        library->call (Library::Export::noteOnStart, "MyNote::onStartNote", note, pitch, noteVelocity);

    frequency = (float) juce::MidiMessage::getMidiNoteInHertz (pitch, 440.0);
    velocity = noteVelocity;
    phase = 0.0f;
    increment = (float) ((double) frequency * 2.0 * juce::MathConstants<double>::pi / getSampleRate());
}

bool OrvaneVoice::onStopNote (float noteVelocity)
{
    if (isLinked())
    {
        // The debug host answers in the still-active byte; the round trip stops the voice then. A
        // stop that is dropped would leave the note sounding with nobody to end it: it ends here.
        auto* call = queueCall (Debug::State::CallKind::noteStop, index);
        if (call == nullptr)
            return true;
        call->put (8, noteVelocity);
        call->put (12, (unsigned char) 1);
        return false;
    }
    if (!callsNote())
        return true;
    bool stillActive = false;
    library->call (Library::Export::noteOnStop, "MyNote::noteOnStop", note, noteVelocity, &stillActive);
    return !stillActive;
}

void OrvaneVoice::onPitchWheel (int value)
{
    if (isLinked())
    {
        if (auto* call = queueCall (Debug::State::CallKind::notePitchWheel, index))
            call->put (8, (int32_t) value);
    }
    else if (callsNote())
        library->call (Library::Export::noteOnPitchWheel, "MyNote::onPitchWheel", note, value);
}

void OrvaneVoice::onControlChange (int controller, int value)
{
    if (isLinked())
    {
        if (auto* call = queueCall (Debug::State::CallKind::noteControlChange, index))
        {
            call->put (8, (int32_t) controller);
            call->put (12, (int32_t) value);
        }
    }
    else if (callsNote())
        library->call (Library::Export::noteOnControlChange, "MyNote::onControlChange", note, controller, value);
}

bool OrvaneVoice::process (float** channels, int, int samples, int startSample)
{
    Debug::ScopedLink link (*this);
    if (auto* state = getDebugState())
    {
        // The debug host renders the note into the shared block; the voice's own buffer stays
        // silent so that nothing is added twice.
        if ((state->getFlags() & Debug::State::stoppedOrPaused) != 0)
            return false;
        for (int c = 0; c < 2; ++c)
            std::fill (channels[c], channels[c] + samples, 0.0f);
        if (auto* call = queueCall (Debug::State::CallKind::noteProcess, index))
        {
            call->put (8, (int32_t) (startSample - pieceStart));
            call->put (12, (int32_t) samples);
            call->put (16, (unsigned char) 1);
        }
        return true;
    }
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

void OrvaneVoice::reset()
{
    renderBuffer.clear();
    if (auto* state = getDebugState())
    {
        auto& audio = state->currentAudio();
        std::fill (std::begin (audio.left), std::end (audio.left), 0.0f);
        std::fill (std::begin (audio.right), std::end (audio.right), 0.0f);
    }
}
