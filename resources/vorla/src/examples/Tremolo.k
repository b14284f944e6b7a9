#include "vorla/Vorla.h"

// A tremolo that uses one control of every kind. Play something through it and try them all.
class Tremolo : public Effect
{
public:
    Dial rate { "Rate", 0.1, 16.0, 5.0 };                // cycles per second
    Slider depth { "Depth", 0.0, 1.0, 0.7 };
    Menu shape { "Shape", { "Sine", "Square", "Triangle" } };
    Toggle pingPong { "Ping-Pong", true };               // left and right take turns
    Button restart { "Restart" };                        // back to the top of the cycle
    Wheel speed { "Speed" };                             // push it to speed up, pull to slow down
    Meter level { "Level" };                             // how loud it comes out

    Presets presets {
        { "Gentle", { 2.0, 0.35, 0, 0, 0, 8192, 0 } },
        { "Helicopter", { 12.0, 1.0, 1, 1, 0, 8192, 0 } },
    };

    event onControl (int index, float value) override
    {
        if (index == restart.index() && value != 0)
            phase = 0;
    }

    void process (signal& left, signal& right) override
    {
        const Frequency frequency = rate * pow (2, (speed - 8192) / 8192);
        const float cycle = (phase += frequency).cycle();

        float wave = 0.5 + 0.5 * cos (twoPi * cycle);
        if (shape == 1)
            wave = cycle < 0.5 ? 1 : 0;
        else if (shape == 2)
            wave = cycle < 0.5 ? 1 - 2 * cycle : 2 * cycle - 1;

        left *= 1 - depth * wave;
        right *= 1 - depth * (pingPong ? 1 - wave : wave);

        // A meter that falls back slowly, so the eye can follow it.
        peak = clamp (peak * 0.9995, abs (left), 1);
        level = peak;
    }

private:
    Phase phase;
    signal peak;
};
