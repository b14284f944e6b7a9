#include "displays/analysis/FFTEngine.h"

namespace drow
{
FFTEngine::FFTEngine (int fftSizeLog2) { setFFTSizeLog2 (fftSizeLog2); }

void FFTEngine::setFFTSizeLog2 (int fftSizeLog2)
{
    sizeLog2 = juce::jlimit (1, 20, fftSizeLog2);
    size = 1 << sizeLog2;
    fft = std::make_unique<juce::dsp::FFT> (sizeLog2);
    // The real-only transform works in place on twice the points.
    work.calloc ((size_t) size * 2);
    magnitudes.calloc ((size_t) getNumMagnitudes());
    window.setSize (size);
}

void FFTEngine::performFFT (const float* block) noexcept
{
    std::copy (block, block + size, work.getData());
    window.apply (work, size);
    std::fill (work + size, work + size * 2, 0.0f);
    fft->performRealOnlyForwardTransform (work, true);
}

void FFTEngine::findMagnitudes() noexcept
{
    const float scale = window.getGain() / (float) size;
    for (int k = 0; k < getNumMagnitudes(); ++k)
    {
        // Squared in double: a float part beyond 1e19, as a runaway signal gives, would square to
        // infinity and its magnitude with it.
        const double re = work[2 * k], im = work[2 * k + 1];
        magnitudes[k] = (float) (std::sqrt (re * re + im * im) * scale);
    }
}
} // namespace drow
