#pragma once

#include "displays/analysis/Window.h"

#include <juce_dsp/juce_dsp.h>

namespace drow
{
/** Windowed real FFT of N = 2^n points and the magnitudes of its N / 2 + 1 bins, each |X(k)| / N
    times the window's gain, so that a sine of amplitude A reads A / 2 at its bin. Message thread only. */
class FFTEngine
{
public:
    explicit FFTEngine (int fftSizeLog2);

    /** Reallocates for 2^n points and recomputes the window. */
    void setFFTSizeLog2 (int fftSizeLog2);

    int getFFTSizeLog2() const noexcept { return sizeLog2; }
    int getFFTSize() const noexcept { return size; }

    /** Applies the window to N samples of block (left untouched) and transforms them. */
    void performFFT (const float* block) noexcept;

    /** Fills the magnitude buffer from the last transform. */
    void findMagnitudes() noexcept;

    /** N / 2 + 1 values. */
    const float* getMagnitudes() const noexcept { return magnitudes.getData(); }
    int getNumMagnitudes() const noexcept { return size / 2 + 1; }

    Window& getWindow() noexcept { return window; }
    const Window& getWindow() const noexcept { return window; }

    /** Recomputes the window's table after its type changed. */
    void setUpWindowBuffer() { window.setSize (size); }

private:
    int sizeLog2 = 0, size = 0;
    std::unique_ptr<juce::dsp::FFT> fft;
    Window window;
    juce::HeapBlock<float> work, magnitudes;
};
} // namespace drow
