#include "vorla/Vorla.h"

// A small hall: four echoes that feed back on themselves, blurred by two more. Its tail makes
// a fine impulse response.
class Hall : public Effect
{
public:
    Dial size { "Size", 0.5, 0.97, 0.85 };
    Dial damping { "Damping", 0.0, 0.9, 0.3 };
    Dial mix { "Mix", 0.0, 1.0, 0.3 };

    Presets presets {
        { "Room", { 0.6, 0.5, 0.2 } },
        { "Cathedral", { 0.96, 0.2, 0.45 } },
    };

    void process (signal& left, signal& right) override
    {
        const signal wetLeft = room[0].process (left, size, damping);
        const signal wetRight = room[1].process (right, size, damping);
        left = left * (1 - mix) + wetLeft * mix;
        right = right * (1 - mix) + wetRight * mix;
    }

private:
    // An echo that returns darker each time round.
    struct Comb
    {
        explicit Comb (unsigned samples) : length (samples) {}

        buffer<4096> line;
        unsigned length;
        signal dark;

        signal process (signal in, float feedback, float damp)
        {
            const signal out = line.read (length - 1);
            dark = out * (1 - damp) + dark * damp;
            line.write (in + dark * feedback);
            return out;
        }
    };

    // Spreads each echo in time without colouring it.
    struct Diffuser
    {
        explicit Diffuser (unsigned samples) : length (samples) {}

        buffer<1024> line;
        unsigned length;

        signal process (signal in)
        {
            const signal delayed = line.read (length - 1);
            line.write (in + delayed * 0.5);
            return delayed - in * 0.5;
        }
    };

    // One side; the right one is a few samples longer, so the two never sound alike.
    struct Side
    {
        Comb combs[4];
        Diffuser diffusers[2];

        explicit Side (unsigned spread)
            : combs { Comb (1557 + spread), Comb (1617 + spread), Comb (1491 + spread), Comb (1422 + spread) }
            , diffusers { Diffuser (556 + spread), Diffuser (441 + spread) }
        {
        }

        signal process (signal in, float feedback, float damp)
        {
            signal sum = 0;
            for (auto& comb : combs)
                sum += comb.process (in * 0.25, feedback, damp);
            for (auto& diffuser : diffusers)
                sum = diffuser.process (sum);
            return sum;
        }
    };

    Side room[2] { Side (0), Side (23) };
};
