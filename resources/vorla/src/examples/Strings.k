#include "vorla/Vorla.h"

// A string ensemble: two saws a little apart, through a soft low-pass. Its last four dials
// (Brightness, Vibrato, Swell and Detune) are the ones the first example piece plays with.
class Strings : public Mono::Synth
{
public:
    Dial attack { "Attack", 0.005, 2.0, 0.15 };
    Dial release { "Release", 0.05, 4.0, 0.8 };
    Menu wave { "Wave", { "Saw", "Square" } };
    Wheel bend { "Bend" };                        // the pitch wheel: rests at 8192
    Toggle octave { "Octave Up" };
    Dial brightness { "Brightness", 0.0, 1.0, 0.5 };
    Dial vibrato { "Vibrato", 0.0, 1.0, 0.1 };
    Dial swell { "Swell", 0.0, 1.0, 0.7 };
    Dial detune { "Detune", 0.0, 1.0, 0.3 };

    Presets presets {
        { "Section", { 0.15, 0.8, 0, 8192, 0, 0.5, 0.1, 0.7, 0.3 } },
        { "Glass", { 0.6, 2.5, 1, 8192, 1, 0.8, 0.0, 0.5, 0.1 } },
    };

    struct Note : public Voice<Strings>
    {
        Phase first, second, wobble;
        Envelope level;
        signal low, lower;

        void start() override
        {
            first = 0;
            second = 0.5 * twoPi; // half a cycle apart, so the two never start as one louder wave
            level.start();
        }

        void stop() override { level.stop(); }

        signal process() override
        {
            level.attack = synth.attack;
            level.release = synth.release;

            const float wave = synth.wave;
            const Pitch played = pitch + (synth.octave ? 12 : 0) + 0.2 * synth.vibrato * sin (wobble += 5.5);
            const Frequency a = played->Frequency;
            const Frequency b = Pitch (played + 0.3 * synth.detune)->Frequency;
            const signal raw = 0.5 * (shape (first += a, wave) + shape (second += b, wave));

            // Two gentle low-passes; brightness opens them up.
            const float k = 0.02 + 0.5 * synth.brightness * synth.brightness;
            low += k * (raw - low);
            lower += k * (low - lower);

            const signal out = lower * level() * velocity * (0.3 + 0.5 * synth.swell) * 0.5;
            if (level.done())
                end();
            return out;
        }

        static float shape (Phase phase, float wave)
        {
            const float cycle = phase.cycle();
            return wave == 0 ? 2 * cycle - 1 : (cycle < 0.5 ? 1 : -1);
        }
    };
};
