/*
 * Carries samples from the audio thread to the screen. copySamples writes them into two FIFOs, and
 * process() later reads whole blocks, transforms them and hands the spectra to the subclass's
 * render. The gate keeps the audio thread out during a resize, processLock protects the engines,
 * blocks and FIFO sizes, and renderLock protects what render and paint share. Where both locks are
 * needed, processLock is taken first.
 */
#include "displays/SpectralDisplay.h"

namespace drow
{
SpectralDisplay::SpectralDisplay (int maxFFTSizeLog2, int fftSizeLog2)
    : maxSizeLog2 (juce::jlimit (1, 20, maxFFTSizeLog2))
    , outputEngine (maxSizeLog2)
    , debugEngine (maxSizeLog2)
    , numBins (outputEngine.getFFTSize() / 2)
    , outputFifo (fifoCapacity (outputEngine.getFFTSize()))
    , debugFifo (fifoCapacity (outputEngine.getFFTSize()))
{
    outputBlock.calloc ((size_t) outputEngine.getFFTSize());
    debugBlock.calloc ((size_t) outputEngine.getFFTSize());
    amplitudeRange = logarithmic60;
    setOpaque (true);
    outputEngine.getWindow().setType (Window::hann);
    debugEngine.getWindow().setType (Window::hann);
    // During construction this reaches only the base's fftSizeChanged, so a subclass that depends
    // on its override must call it again itself.
    setFFTSizeLog2 (fftSizeLog2);
}

void SpectralDisplay::setFFTSizeLog2 (int n)
{
    n = juce::jlimit (1, maxSizeLog2, n);
    const juce::ScopedLock sl (processLock);
    // With the gate closed, tryEnter fails and copySamples drops its block, so no write meets a
    // FIFO that is being resized. The gate reopens before processLock is released.
    const WriterGate::ScopedClose closed (gate);

    outputEngine.setFFTSizeLog2 (n);
    debugEngine.setFFTSizeLog2 (n);
    const int size = outputEngine.getFFTSize();
    numBins = size / 2;
    outputBlock.calloc ((size_t) size);
    debugBlock.calloc ((size_t) size);
    outputFifo.setTotalSize (fifoCapacity (size));
    debugFifo.setTotalSize (fifoCapacity (size));
    outputFifo.reset();
    debugFifo.reset();
    fftSizeChanged();
}

void SpectralDisplay::copySamples (const float* output, int n)
{
    if (!gate.tryEnter())
        return;
    debugPresent.store (false, std::memory_order_relaxed);
    // Both FIFOs get the same count, debug first: process() decides by the output FIFO, so the
    // matching debug samples are already there when it looks.
    debugFifo.clearSamples (n);
    outputFifo.writeSamples (output, n);
    gate.leave();
    markSamplesWaiting();
}

void SpectralDisplay::copySamples (const float* output, const float* debug, int n)
{
    if (!gate.tryEnter())
        return;
    debugFifo.writeSamples (debug, n);
    outputFifo.writeSamples (output, n);
    debugPresent.store (true, std::memory_order_relaxed);
    gate.leave();
    markSamplesWaiting();
}

void SpectralDisplay::process()
{
    // Runs even when no block is ready, so a zoom change shows without new samples.
    prepareFrame();

    const juce::ScopedLock sl (processLock);
    const bool everyBlock = transformsEveryBlock();
    if (!takeSpectrum (outputEngine, outputFifo, outputBlock, everyBlock))
        return;

    const bool withDebug = debugPresent.load (std::memory_order_relaxed);
    if (withDebug)
        takeSpectrum (debugEngine, debugFifo, debugBlock, everyBlock);

    {
        const juce::ScopedLock rl (renderLock);
        // The output goes first because the main pass prepares the background that the debug
        // spectrum is drawn over. processLock is still held, so the engines cannot change size
        // meanwhile.
        render (outputEngine, juce::Colours::white, true);
        if (withDebug)
            render (debugEngine, juce::Colours::yellow, false);
    }
    debugPresent.store (false, std::memory_order_relaxed);
    frameRendered();
}

bool SpectralDisplay::takeSpectrum (FFTEngine& engine, FifoBuffer<float>& fifo, juce::HeapBlock<float>& block,
                                    bool everyBlock)
{
    const int size = engine.getFFTSize();
    bool read = false;
    // Needs more than size samples, not just size. With size 1024 and 2050 waiting, two blocks are
    // read and 2 samples stay; exactly 1024 would wait.
    while (fifo.getNumAvailable() > size)
    {
        fifo.readSamples (block, size);
        read = true;
        if (everyBlock)
        {
            engine.performFFT (block);
            engine.findMagnitudes();
        }
    }
    // Older blocks were read only to catch up; block now holds the newest, and one transform is
    // enough.
    if (read && !everyBlock)
    {
        engine.performFFT (block);
        engine.findMagnitudes();
    }
    return read;
}

float SpectralDisplay::peakOf (const float* magnitudes, int count) noexcept
{
    // The largest that is a number: one infinite bin would normalise every other to nothing.
    float peak = 0.0f;
    // For 0.2, infinity and 0.5 the result is 0.5. It stays 0 when the count is zero or no value
    // is positive and finite, so callers must check before dividing.
    for (int k = 0; k < count; ++k)
        if (magnitudes[k] > peak && std::isfinite (magnitudes[k]))
            peak = magnitudes[k];
    return peak;
}

juce::Rectangle<int> SpectralDisplay::readoutBox (int x, int y, int width) noexcept
{
    // At width 400, x = 300 gives a box from 200 to 300, and x = 200 still counts as left and
    // gives one from 204.
    return x > width / 2 ? juce::Rectangle<int> (x - 100, y, 100, 100) : juce::Rectangle<int> (x + 4, y, 100, 100);
}

juce::PopupMenu SpectralDisplay::createMenu() const
{
    juce::PopupMenu menu, axes, windows, sizes;
    addSectionHeader (menu, getMenuTitle());

    for (int range = 0; range < 4; ++range)
        addMenuItem (axes, frequencyAxisMenu | range, getAxisName (range), frequencyAxis == range);

    for (int type = 0; type < Window::numTypes; ++type)
        addMenuItem (windows, windowMenu | type, Window::names[type], outputEngine.getWindow().getType() == type);

    // The id carries the log2, not the size, so that it fits the low byte: 4096 points is 0x400 |
    // 12.
    for (int n = minMenuSizeLog2; n <= maxMenuSizeLog2; ++n)
        addMenuItem (sizes, fftSizeMenu | n, juce::String (1 << n).toRawUTF8(), getFFTSizeLog2() == n);

    addSubMenu (menu, "Frequency Axis", axes);
    addSubMenu (menu, "Amplitude Range", createAmplitudeMenu());
    addSubMenu (menu, "FFT Window", windows);
    addSubMenu (menu, "FFT Size", sizes);
    return menu;
}

void SpectralDisplay::applyMenuChoice (int menuId)
{
    const int choice = menuId & menuChoiceMask;
    // Splits the id into group and value: 0x40c becomes 0x400 and 12. A dismissed menu's 0 has no
    // group here and changes nothing.
    switch (menuId & ~menuChoiceMask)
    {
        case frequencyAxisMenu:
        {
            // render and paint read the axis under this lock, so the setting and the cleared
            // picture change together.
            const juce::ScopedLock sl (renderLock);
            frequencyAxis = juce::jlimit (0, 3, choice);
            frequencyAxisChanged();
            break;
        }
        case amplitudeMenu: applyAmplitudeChoice (menuId); break;
        case windowMenu:
        {
            // process() must not transform while a window is being rebuilt. Both engines get the
            // same type so that their spectra stay comparable.
            const juce::ScopedLock sl (processLock);
            for (auto* engine : { &outputEngine, &debugEngine })
            {
                engine->getWindow().setType (choice);
                engine->setUpWindowBuffer();
            }
            break;
        }
        // Takes processLock itself and limits the size to the engines' maximum: choosing 15 on a
        // display built for 12 gives 12.
        case fftSizeMenu: setFFTSizeLog2 (choice); break;
        default: break;
    }
}

void SpectralDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each event is one step of 1.1 whatever its distance, held within 1 to 50: from 48 the next
    // step in gives 50, not 52.8.
    zoom = wheel.deltaY > 0.0f ? juce::jmin (50.0f, zoom * 1.1f) : juce::jmax (1.0f, zoom / 1.1f);
}
} // namespace drow
