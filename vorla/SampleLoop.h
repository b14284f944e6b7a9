#pragma once

#include "Signal.h"

namespace vorla
{
/** Runs a block one sample at a time: each pair of input samples is handed to `body` to change in
    place, then written out. */
template <typename Body>
void eachStereoSample (const float** inputs, float** outputs, int samples, Body&& body)
{
    for (int i = 0; i < samples; ++i)
    {
        signal left = inputs[0][i], right = inputs[1][i];
        body (left, right);
        outputs[0][i] = left;
        outputs[1][i] = right;
    }
}

/** Runs a block one sample at a time: `body` hears the two inputs mixed, and what it returns goes
    to both outputs. */
template <typename Body>
void eachMonoSample (const float** inputs, float** outputs, int samples, Body&& body)
{
    for (int i = 0; i < samples; ++i)
    {
        const float out = body (signal (0.5f * (inputs[0][i] + inputs[1][i])));
        outputs[0][i] = out;
        outputs[1][i] = out;
    }
}
} // namespace vorla
