#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A synth voice that renders into its own buffer and adds it to the output. Subclasses say what a
    note does; this class keeps the framework's voice bookkeeping. Render thread, but for reset. */
class Voice : public juce::SynthesiserVoice
{
public:
    Voice();

    virtual void onStartNote (int pitch, float velocity) = 0;
    /** The note has ended: the voice falls silent at once. */
    virtual void noteStopped (bool allowTailOff);
    /** True when the note has ended. */
    virtual bool onStopNote (float velocity) = 0;
    virtual void onPitchWheel (int) {}
    virtual void onControlChange (int, int) {}
    /** Writes `samples` samples from index 0 of each channel; true while the note goes on. */
    virtual bool process (float** channels, int channelCount, int samples, int startSample) = 0;
    virtual void reset();
    /** Before playback, not while a block runs: makes room for blocks of up to `samples` samples
        on `channels` channels, so that no block of the render thread allocates. */
    void prepare (int channels, int samples);

    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int midiNote, float velocity, juce::SynthesiserSound*, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int value) override { onPitchWheel (value); }
    void controllerMoved (int controller, int value) override { onControlChange (controller, value); }
    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override;

    bool isIdle() const noexcept { return idle; }

protected:
    bool idle = true;
    juce::AudioBuffer<float> renderBuffer;
};
