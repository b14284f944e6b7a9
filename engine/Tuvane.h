#pragma once

#include "engine/Plugin.h"
#include "engine/debug/DebugInstance.h"

/** The effect deliverable's plug-in object: the host of an effect mini plugin. While the debugger
    links it, the mini plugin runs in the debug host instead. */
class Tuvane : public Plugin<MiniPlugin::Effect>, public Debug::Instance
{
public:
    Tuvane();
    ~Tuvane() override;

    bool loadMiniPlugin (const char* name, bool silent) override;
    bool process (const float** inputs, float** outputs, int samples) override;
    /** Also the rate that the next creation of the mini plugin's object uses. */
    void setSampleRate (float rate) override;
    void onControl (int index, float value) override;
    void onPreset (int index) override;
    int getDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const override;

private:
    double sampleRate = 44100.0;
};

/** A new effect host; the caller owns it. */
IPlugin* createEffect();
