#pragma once

#include "Effect.h"
#include "Signal.h"

namespace vorla
{
namespace Stereo
{
    /** An effect that sees one sample of each channel at a time and changes them in place. */
    class Effect : public MiniPlugin::Effect
    {
    public:
        /** Render thread, once per sample. */
        virtual void process (signal& left, signal& right) = 0;

        void process (const float** inputs, float** outputs, int samples) final
        {
            for (int i = 0; i < samples; ++i)
            {
                signal left = inputs[0][i], right = inputs[1][i];
                process (left, right);
                outputs[0][i] = left;
                outputs[1][i] = right;
            }
        }
    };
} // namespace Stereo
} // namespace vorla
