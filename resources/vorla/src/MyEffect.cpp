#include "MyEffect.h"

void MyEffect::process (const float** inputs, float** outputs, int samples)
{
    const float delay = time * getSampleRate();

    for (int i = 0; i < samples; ++i)
    {
        const float left = inputs[0][i], right = inputs[1][i];

        // A gentle low-pass in the loop: the higher the tone, the brighter the repeats.
        darkLeft += tone * (lineLeft.read (delay) - darkLeft);
        darkRight += tone * (lineRight.read (delay) - darkRight);

        lineLeft.write (left + feedback * darkRight);
        lineRight.write (right + feedback * darkLeft);

        outputs[0][i] = left + mix * darkLeft;
        outputs[1][i] = right + mix * darkRight;
    }
}

// The functions the host calls, for the class named by the build.
#include "VEffect.h"
