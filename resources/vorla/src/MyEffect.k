#include "vorla/Vorla.h"

// A stereo echo. Each repeat crosses to the other side and comes back a little darker.
class MyEffect : public Effect
{
public:
    Dial time { "Time", 0.05, 1.0, 0.3 };
    Dial feedback { "Feedback", 0.0, 0.9, 0.5 };
    Dial tone { "Tone", 0.05, 1.0, 0.4 };
    Dial mix { "Mix", 0.0, 1.0, 0.35 };

    Presets presets {
        { "Slapback", { 0.08, 0.2, 0.8, 0.4 } },
        { "Long Tail", { 0.6, 0.75, 0.3, 0.35 } },
    };

    void process (signal& left, signal& right) override
    {
        const float delay = time * sampleRate;
        signal echoLeft = lineLeft.read (delay);
        signal echoRight = lineRight.read (delay);

        // A gentle low-pass in the loop: the higher the tone, the brighter the repeats.
        darkLeft += tone * (echoLeft - darkLeft);
        darkRight += tone * (echoRight - darkRight);

        lineLeft.write (left + feedback * darkRight);
        lineRight.write (right + feedback * darkLeft);

        left += mix * darkLeft;
        right += mix * darkRight;
    }

private:
    // Room for the longest time at the highest rates (1 second at 192 kHz).
    buffer<262144> lineLeft, lineRight;
    signal darkLeft, darkRight;
};
