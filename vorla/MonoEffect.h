#pragma once

#include "Effect.h"
#include "Signal.h"

namespace vorla
{
namespace Mono
{
    /** An effect with one channel: it hears the two inputs mixed and its result goes to both
        outputs. */
    class Effect : public MiniPlugin::Effect
    {
    public:
        /** Render thread, once per sample: returns the output for this input. */
        virtual signal process (signal input) = 0;

        void process (const float** inputs, float** outputs, int samples) final
        {
            for (int i = 0; i < samples; ++i)
            {
                const float out = process (signal (0.5f * (inputs[0][i] + inputs[1][i])));
                outputs[0][i] = out;
                outputs[1][i] = out;
            }
        }
    };
} // namespace Mono
} // namespace vorla
