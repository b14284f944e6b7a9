#pragma once

#include "engine/Plugin.h"

/** The effect deliverable's plug-in object: the host of an effect mini plugin. */
class Tuvane : public Plugin<MiniPlugin::Effect>
{
public:
    Tuvane();
    ~Tuvane() override;

    bool loadMiniPlugin (const char* name, bool silent) override;
    bool process (const float** inputs, float** outputs, int samples) override;
    /** Also the rate that the next creation of the mini plugin's object uses. */
    void setSampleRate (float rate) override;

private:
    double sampleRate = 44100.0;
};

/** A new effect host; the caller owns it. */
IPlugin* createEffect();
