#include "vorla/Vorla.h"

// A warm distortion that explains itself: the plot shows its curve, the console says what it
// does, and the scope can show what it takes away (the debug signal).
class Shaper : public Mono::Effect
{
public:
    Dial drive { "Drive", 1.0, 20.0, 4.0 };
    Dial output { "Output", 0.0, 1.0, 0.5 };

    Presets presets {
        { "Crunch", { 3.0, 0.6 } },
        { "Fuzz", { 18.0, 0.35 } },
    };

    Shaper()
    {
        graph->setAxes (Automatic, { -1.1, 1.1 }); // made here, not on the render thread
    }

    event onControl (int index, float) override
    {
        if (index == drive.index())
            redraw = true;
    }

    signal process (signal input) override
    {
        if (redraw)
            drawCurve();

        const signal shaped = tanh (drive * input) * output;
        (input - shaped) >> debug;
        return shaped;
    }

private:
    bool redraw = true;

    // The curve over inputs from -1 to 1, one point per step of 0.01.
    void drawCurve()
    {
        graph->clear();
        for (int i = -100; i <= 100; ++i)
            graph->data[0] << tanh (drive * (i / 100.0));
        debug.print ("Drive %.1f: an input of 0.1 comes out as %.3f\n", float (drive), tanh (drive * 0.1));
        redraw = false;
    }
};
