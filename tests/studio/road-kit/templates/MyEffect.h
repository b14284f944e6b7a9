/*
 * Scales each sample by one dial: at first, 0.5 gives 0.25.
 */
#pragma once

#include "Kit.h"

class MyEffect : public MiniPlugin::Effect
{
public:
    MyEffect() { addControl ("Gain", 0.0f, 1.0f, 0.5f); }

    float tick (float in) override { return in * control (0); }
};
