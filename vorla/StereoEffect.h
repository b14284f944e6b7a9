#pragma once

#include "Effect.h"
#include "SampleLoop.h"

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
            eachStereoSample (inputs, outputs, samples,
                              [this] (signal& left, signal& right) { process (left, right); });
        }
    };
} // namespace Stereo
} // namespace vorla
