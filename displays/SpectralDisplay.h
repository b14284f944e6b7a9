#pragma once

#include "displays/GraphicalComponent.h"
#include "displays/Spectrum.h"
#include "displays/analysis/FFTEngine.h"
#include "displays/analysis/FifoBuffer.h"
#include "displays/analysis/WriterGate.h"

namespace drow
{
/** What the spectrum analyser and the sonogram share: the lock-free sample hand-over from the
    audio thread into two FIFOs (output and debug), their two FFT engines, the frequency-axis and
    amplitude settings, the right-click menu and the wheel zoom. */
class SpectralDisplay : public GraphicalComponent
{
public:
    /** Engines are built for 2^maxFFTSizeLog2 points and then set to 2^fftSizeLog2. */
    SpectralDisplay (int maxFFTSizeLog2, int fftSizeLog2);

    /** Message thread. Moves both engines to 2^n points and empties both FIFOs. The audio thread
        never waits for it: a block that arrives meanwhile is dropped. */
    void setFFTSizeLog2 (int n);
    int getFFTSizeLog2() const noexcept { return outputEngine.getFFTSizeLog2(); }

    /** Audio thread, no debug signal: the debug FIFO receives zeros. Never waits, never allocates. */
    void copySamples (const float* samples, int numSamples) override;

    /** Audio thread, with the debug signal, both numSamples long. Never waits, never allocates. */
    void copySamples (const float* output, const float* debug, int numSamples);

    using GraphicalComponent::copySamples;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    juce::PopupMenu createMenu() const override;
    void applyMenuChoice (int menuId) override;

    /** Message thread, from the window's timer: transforms what has arrived and renders it, the
        output in white and, while there is one, the debug signal in yellow over it. */
    void process() override;

    /** Smallest and largest FFT sizes the menu offers, as log2. */
    static constexpr int minMenuSizeLog2 = 8, maxMenuSizeLog2 = 15;

    int frequencyAxis = Spectrum::audio;
    float zoom = 1.0f;

    const FFTEngine& getOutputEngine() const noexcept { return outputEngine; }
    const FFTEngine& getDebugEngine() const noexcept { return debugEngine; }
    int getNumBins() const noexcept { return numBins; }
    int getNumSamplesReady() const noexcept { return outputFifo.getNumAvailable(); }

    /** Where the hover read-out's 100 x 100 text box goes for a pointer at x on a display of that
        width: to the left of the pointer in the right half, else 4 px to its right. */
    static juce::Rectangle<int> readoutBox (int x, int y, int width) noexcept;

    /** Peak of the first count magnitudes, ignoring values that are not numbers. */
    static float peakOf (const float* magnitudes, int count) noexcept;

protected:
    /** Menu title and the axis items' texts. */
    virtual const char* getMenuTitle() const = 0;
    virtual const char* getAxisName (int range) const = 0;

    /** Under the render lock, after the axis changed: start the picture afresh. */
    virtual void frequencyAxisChanged() = 0;
    virtual void fftSizeChanged() {}

    /** Before anything is read (the sonogram follows its zoom here). */
    virtual void prepareFrame() {}

    /** Under the render lock: draws one engine's spectrum; the main one comes first, with the grid. */
    virtual void render (const FFTEngine&, juce::Colour, bool main) = 0;

    /** After a frame was rendered. */
    virtual void frameRendered() = 0;

    /** Whether every block read is transformed (the sonogram) or only the newest. */
    virtual bool transformsEveryBlock() const { return false; }

    /** Message thread, under the process lock. Reads every full block beyond N waiting samples
        and transforms the last (or each, with everyBlock); false when none was read. */
    bool takeSpectrum (FFTEngine&, FifoBuffer<float>&, juce::HeapBlock<float>& block, bool everyBlock);

    /** Grey grid lines at the ticks below Nyquist, by the current axis; draw (offset, thick). */
    template <typename Draw>
    void forEachGridOffset (const Spectrum& axis, Draw&& draw) const
    {
        Spectrum::forEachGridLine (frequencyAxis, getSampleRate() * 0.5f,
                                   [&] (float f, bool thick) { draw (axis.getOffsetAt (f), thick); });
    }

    const int maxSizeLog2;
    FFTEngine outputEngine, debugEngine;
    int numBins = 0;
    juce::HeapBlock<float> outputBlock, debugBlock;
    FifoBuffer<float> outputFifo, debugFifo;
    std::atomic<bool> debugPresent{ false };
    juce::CriticalSection renderLock, processLock;

private:
    static int fifoCapacity (int fftSize) noexcept { return 4 * (fftSize / 2 + 1); }

    WriterGate gate;
};
} // namespace drow
