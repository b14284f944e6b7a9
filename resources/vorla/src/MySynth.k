#include "vorla/Vorla.h"

// An electric piano: a sine whose phase another sine bends, more at the start of each note.
class MySynth : public Synth
{
public:
    Dial brightness { "Brightness", 0.0, 4.0, 1.5 };
    Dial attack { "Attack", 0.001, 1.0, 0.005 };
    Dial release { "Release", 0.01, 3.0, 0.4 };
    Dial volume { "Volume", 0.0, 1.0, 0.5 };

    Presets presets {
        { "Soft Keys", { 0.8, 0.005, 0.6, 0.5 } },
        { "Bell", { 3.5, 0.001, 2.0, 0.4 } },
    };

    struct Note : public Voice<MySynth>
    {
        Phase carrier, modulator;
        Envelope level, shine;

        void start() override
        {
            carrier = modulator = 0;
            level.start();
            shine.start();
        }

        void stop() override
        {
            level.stop();
            shine.stop();
        }

        void process (signal& left, signal& right) override
        {
            level.attack = synth.attack;
            level.release = synth.release;
            shine.attack = synth.attack;
            shine.decay = 0.8;
            shine.sustain = 0.2;

            const Frequency frequency = pitch->Frequency;
            const float bend = synth.brightness * shine() * sin (modulator += frequency);
            const signal out = sin ((carrier += frequency) + bend) * level() * velocity * synth.volume;

            left = out;
            right = out;
            if (level.done())
                end();
        }
    };
};
