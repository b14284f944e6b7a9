#pragma once

#include "vorla/MiniPlugin.h"

// A stereo echo. Each repeat crosses to the other side and comes back a little darker.
class MyEffect : public DSP::Effect
{
public:
    Dial time{ "Time", 0.05f, 1.0f, 0.3f };
    Dial feedback{ "Feedback", 0.0f, 0.9f, 0.5f };
    Dial tone{ "Tone", 0.05f, 1.0f, 0.4f };
    Dial mix{ "Mix", 0.0f, 1.0f, 0.35f };

    Presets presets{
        { "Slapback", { 0.08, 0.2, 0.8, 0.4 } },
        { "Long Tail", { 0.6, 0.75, 0.3, 0.35 } },
    };

    void process (const float** inputs, float** outputs, int samples) override;

private:
    // Room for the longest time at the highest rates (1 second at 192 kHz).
    vorla::buffer<262144> lineLeft, lineRight;
    float darkLeft = 0.0f, darkRight = 0.0f;
};
