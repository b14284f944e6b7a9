#pragma once

#include "GenericSynth.h"
#include "SampleLoop.h"

namespace vorla
{
namespace Stereo
{
    /** A synth whose notes play in stereo. Its own process() sees the mix of all notes, one
        sample of each channel at a time, to change it in place (by default it leaves it). */
    class Synth : public Generic::Synth
    {
    public:
        template <typename S>
        class Voice : public Generic::Voice<S>
        {
        public:
            /** Render thread, once per sample while the note sounds: writes both samples. */
            virtual void process (signal& left, signal& right) = 0;

            bool process (float** channels, int samples) final
            {
                for (int i = 0; i < samples; ++i)
                {
                    signal left, right;
                    if (this->sounding)
                        process (left, right);
                    channels[0][i] = left;
                    channels[1][i] = right;
                }
                return this->sounding;
            }
        };

        virtual void process (signal& /*left*/, signal& /*right*/) {}

        void process (const float** inputs, float** outputs, int samples) final
        {
            eachStereoSample (inputs, outputs, samples,
                              [this] (signal& left, signal& right) { process (left, right); });
        }
    };
} // namespace Stereo
} // namespace vorla
