/*
 * Keeps a drawn picture of the spectrum apart from what follows the pointer. The timer has render
 * draw the traces into image; paint copies that image and adds the frequency readout and harmonic
 * lines on top, so moving the pointer needs no new trace. The image is shared, so the timer, paint
 * and resized each hold renderLock while they use it, and render takes no lock itself.
 */
#include "displays/Spectroscope.h"

namespace drow
{
Spectroscope::Spectroscope (int maxFFTSizeLog2)
    : SpectralDisplay (maxFFTSizeLog2, 10)
    , image (juce::Image::RGB, 100, 100, true)
{
}

const char* Spectroscope::getAxisName (int range) const
{
    static const char* const names[] = { "Linear", "Logarithmic (default; base 10)", "Logarithmic (audio; base 10)",
                                         "Logarithmic (music; base 2)" };
    // The clamp keeps the index inside the table: a range of 7 gives the music name.
    return names[juce::jlimit (0, 3, range)];
}

void Spectroscope::frequencyAxisChanged() { image.clear (image.getBounds()); }

void Spectroscope::timerCallback()
{
    if (numBins == 0)
        return;

    if (renderPending)
    {
        const juce::ScopedLock rl (renderLock);
        // The output must go first: its grid pass fills the image with black, which would wipe out
        // a debug trace drawn before it.
        render (outputEngine, juce::Colours::white, true);
        if (debugPresent.load (std::memory_order_relaxed))
            render (debugEngine, juce::Colours::yellow, false);
        renderPending = false;
        repaint();
    }

    // Keeps the readout moving with the pointer even when no new picture was drawn.
    if (getLocalBounds().contains (getMouseXYRelative()))
        repaint();
}

void Spectroscope::render (const FFTEngine& engine, juce::Colour colour, bool withGrid)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Zoom stretches the axis, not the image: at zoom 2 the axis is 2 W long and whatever lies
    // past W is clipped.
    const Spectrum axis (W * zoom, engine, getSampleRate(), frequencyAxis);
    juce::Graphics g (image);

    if (withGrid)
    {
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::grey);
        // Level lines at magnitudes 0.001 and 1. They are subtracted from 1 because y grows
        // downwards.
        g.drawLine (0.0f, (1.0f - toAmplitude (0.001f)) * H, W, (1.0f - toAmplitude (0.001f)) * H);
        g.drawLine (0.0f, (1.0f - toAmplitude (1.0f)) * H, W, (1.0f - toAmplitude (1.0f)) * H);
        forEachGridOffset (axis, [&] (float x, bool thick) { g.drawLine (x, 0.0f, x, H, thick ? 1.0f : 0.5f); });
    }

    const float* magnitudes = engine.getMagnitudes();
    const float peak = peakOf (magnitudes, numBins);
    // With normalise on, a peak of 0.25 gives a gain of 4, lifting that peak to 1. A peak of zero
    // keeps the gain at 1, so silence is not divided by zero.
    const float gain = normalise && peak != 0.0f ? 1.0f / peak : 1.0f;

    juce::Path trace;
    trace.startNewSubPath (0.0f, H);
    for (int k = 0; k < numBins; ++k)
    {
        const float y = H - toAmplitude (magnitudes[k] * gain) * H;
        // A NaN ends the trace here; the bins before it are still stroked.
        if (std::isnan (y))
            break;
        trace.lineTo (axis.getBinOffset ((float) k), y);
    }
    g.setColour (colour);
    g.strokePath (trace, juce::PathStrokeType (1.0f));
}

void Spectroscope::paint (juce::Graphics& g)
{
    const juce::ScopedLock rl (renderLock);
    g.drawImageAt (image, 0, 0);

    const auto mouse = getMouseXYRelative();
    if (!getLocalBounds().contains (mouse))
        return;

    const float H = (float) getHeight();
    // Uses the same zoom, sample rate and range as render, so the frequency read back matches the
    // trace under the pointer.
    const Spectrum axis ((float) getWidth() * zoom, outputEngine, getSampleRate(), frequencyAxis);
    const float f = axis.getFrequencyAt ((float) mouse.x);

    g.setColour (juce::Colour (0xffd3d3d3));
    g.setFont (10.0f);
    const bool rightHalf = mouse.x > getWidth() / 2;
    g.drawText (juce::String (f) + " Hz", readoutBox (mouse.x, 0, getWidth()),
                rightHalf ? juce::Justification::topRight : juce::Justification::topLeft, false);

    // The first line is the pointer's own frequency, the rest its multiples: at 440 Hz they mark
    // 440, 880, 1320, 1760 and 2200 Hz.
    for (int j = 1; j <= 5; ++j)
    {
        g.setColour (j == 1 ? juce::Colour (0xffd3d3d3) : juce::Colours::grey);
        const float x = axis.getOffsetAt (f * (float) j);
        g.drawLine (x, 0.0f, x, H);
    }
}

void Spectroscope::resized()
{
    const juce::ScopedLock rl (renderLock);
    // Rescaling keeps the old picture, stretched, until the next render. The minimum of 1 avoids
    // an empty image while the component has no size.
    image = image.rescaled (juce::jmax (1, getWidth()), juce::jmax (1, getHeight()),
                            juce::Graphics::mediumResamplingQuality);
}
} // namespace drow
