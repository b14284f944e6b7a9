#pragma once

#include "GenericSynth.h"
#include "SampleLoop.h"

namespace vorla
{
namespace Mono
{
    /** A synth whose notes play one channel, heard on both. Its own process() sees the mix of
        all notes, one sample at a time, and returns what is heard (by default the mix). */
    class Synth : public Generic::Synth
    {
    public:
        template <typename S>
        class Voice : public Generic::Voice<S>
        {
        public:
            /** Render thread, once per sample while the note sounds. */
            virtual signal process() = 0;

            bool process (float** channels, int samples) final
            {
                for (int i = 0; i < samples; ++i)
                {
                    const float out = this->sounding ? float (process()) : 0.0f;
                    channels[0][i] = out;
                    channels[1][i] = out;
                }
                return this->sounding;
            }
        };

        virtual signal process (signal mix) { return mix; }

        void process (const float** inputs, float** outputs, int samples) final
        {
            eachMonoSample (inputs, outputs, samples, [this] (signal input) { return process (input); });
        }
    };
} // namespace Mono
} // namespace vorla
