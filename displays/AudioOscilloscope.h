#pragma once

#include "displays/GraphicalComponent.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace drow
{
/** The waveform display: the output's mono mix in white and the debug signal in yellow, folded
    into min/max columns and drawn by the display's own 33 ms timer, optionally latched to the
    loudest column so that a periodic signal stands still. After a ring's length of exact silence
    it shows a flat line and stops redrawing. */
class AudioOscilloscope : public GraphicalComponent
{
public:
    class Buffer;

    enum Latch
    {
        latchOff = 0,
        latchOutput = 1,
        latchDebug = 2
    };

    AudioOscilloscope();
    ~AudioOscilloscope() override;

    /** Audio thread: channel 0 of the block, no debug signal. Waits only while a tick draws. */
    void copySamples (const juce::AudioBuffer<float>& buffer);

    /** Audio thread: channel 0 of the block and the debug signal. Waits only while a tick draws. */
    void copySamples (const juce::AudioBuffer<float>& buffer, const float* debugSamples, int numDebugSamples);

    using GraphicalComponent::copySamples;

    void process() override {}
    void timerCallback() override;

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    juce::PopupMenu createMenu() const override;
    void applyMenuChoice (int menuId) override;

    /** Signed amplitude maps: linear is the identity; the logarithmic ones keep the sign. */
    static float toLinear (float x) noexcept { return x; }
    static float toLogarithmic60 (float x) noexcept;
    static float toLogarithmic (float x) noexcept;

    int latch = latchOutput;

    int getSamplesPerColumn() const;
    int getRingSize() const;

    /** The picture on screen. */
    const juce::Image& getFrontImage() const noexcept { return *front; }

    /** Silent columns in a row, across every oscilloscope in the plug-in. Message thread. */
    static int total_silence;

private:
    float map (float x) const noexcept;
    int buildWaveform (Buffer&, juce::Colour, bool clear, int destination);
    int findLatchPosition (const Buffer&, int numColumns) const noexcept;

    std::unique_ptr<Buffer> output, debug;
    juce::Image columnImage, images[2];
    juce::Image *front = &images[0], *back = &images[1];
    juce::CriticalSection scopeLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioOscilloscope)
};
} // namespace drow
