#pragma once

#include "SampleRate.h"
#include "Signal.h"

namespace vorla
{
/** The shape of a note's level: up to 1 in `attack` seconds, down to `sustain` in `decay`
    seconds, and from wherever it is down to silence in `release` seconds once released.
    Change the times at any moment; they apply from the next sample. */
struct Envelope
{
    float attack = 0.01f, decay = 0.1f, sustain = 0.7f, release = 0.3f;
    float level = 0.0f;

    enum Stage
    {
        idle,
        attacking,
        decaying,
        sustaining,
        releasing
    };
    Stage stage = idle;

    void start() noexcept { stage = attacking; }
    void stop() noexcept
    {
        if (stage != idle)
            stage = releasing;
    }

    /** True once the release has reached silence (or before the first start). */
    bool done() const noexcept { return stage == idle; }

    /** The level for the next sample. */
    signal operator()() noexcept
    {
        switch (stage)
        {
            case attacking:
                level += step (attack);
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = decaying;
                }
                break;
            case decaying:
                level -= step (decay) * (1.0f - sustain);
                if (level <= sustain)
                {
                    level = sustain;
                    stage = sustaining;
                }
                break;
            case sustaining: level = sustain; break;
            case releasing:
                level -= step (release);
                if (level <= 0.0f)
                {
                    level = 0.0f;
                    stage = idle;
                }
                break;
            case idle: level = 0.0f; break;
        }
        return level;
    }

private:
    static float step (float seconds) noexcept
    {
        const float samples = seconds * sampleRate.value;
        return samples > 1.0f ? 1.0f / samples : 1.0f;
    }
};
} // namespace vorla
