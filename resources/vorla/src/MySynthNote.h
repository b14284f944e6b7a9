/*
 * Declares a note that keeps its own phases and envelopes but reads the dials of its synth.
 */
#pragma once

#include "vorla/MiniPlugin.h"

class MySynth;

// One key of MySynth.
class MySynthNote : public DSP::Note
{
public:
    explicit MySynthNote (MySynth& owner)
        : synth (owner)
    {
    }

    void onStart (int pitch, float velocity) override;
    bool onStop (float velocity) override;
    bool process (float** channels, int samples) override;

private:
    // A reference, so the synth must outlive its notes.
    MySynth& synth;
    float frequency = 440.0f, velocity = 0.0f;
    vorla::Phase carrier, modulator;
    vorla::Envelope level, shine;
};
