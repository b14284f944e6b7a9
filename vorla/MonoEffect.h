#pragma once

#include "Effect.h"
#include "SampleLoop.h"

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
            eachMonoSample (inputs, outputs, samples, [this] (signal input) { return process (input); });
        }
    };
} // namespace Mono
} // namespace vorla
