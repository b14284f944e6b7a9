/*
 * Keeps the spectrum's history as an image and draws new columns at its right edge. The base's
 * process() first calls prepareFrame, which fits the old picture to the current zoom, then render
 * once for the output and, if there is a debug signal, once more over the same column. paint
 * scales the image to the component and adds the pointer's frequency read-out. The image is shared
 * by all of these under renderLock.
 */
#include "displays/Sonogram.h"

namespace drow
{
Sonogram::Sonogram (int maxFFTSizeLog2)
    : SpectralDisplay (maxFFTSizeLog2, 12)
    , picture (juce::Image::RGB, 100, 100, true)
{
    // The base constructor's call to fftSizeChanged cannot reach this class's override, so it is
    // repeated here. It sets scrollStep from the size really in use: 5 for 4096 points, 3 if the
    // maximum is 1024.
    normalise = true;
    fftSizeChanged();
}

const char* Sonogram::getAxisName (int range) const
{
    static const char* const names[] = { "Linear", "Logarithmic", "Logarithmic (audio)", "Logarithmic (music)" };
    return names[juce::jlimit (0, 3, range)];
}

// Old columns were placed by the previous axis and their magnitudes are not kept, so they cannot
// be redrawn.
void Sonogram::frequencyAxisChanged() { picture.clear (picture.getBounds()); }

void Sonogram::prepareFrame()
{
    const juce::ScopedLock rl (renderLock);
    if (zoom == pictureZoom)
        return;

    const int width = picture.getWidth(), height = picture.getHeight();
    // Stretches the history about its bottom edge. At height 200, going from zoom 1 to 1.5 gives
    // 300 rows, drawn from -100 so the top is cut off; going back gives 133 rows, with the 67
    // above them painted black.
    const int stretched = juce::jmax (1, (int) ((float) height * zoom / pictureZoom));
    const auto scaled = picture.rescaled (width, stretched, juce::Graphics::mediumResamplingQuality);
    juce::Graphics g (picture);
    g.drawImageAt (scaled, 0, height - stretched);
    if (stretched < height)
    {
        g.setColour (juce::Colours::black);
        g.fillRect (0, 0, width, height - stretched);
    }
    pictureZoom = zoom;
}

void Sonogram::timerCallback()
{
    if (repaintWanted)
        repaint();
}

void Sonogram::render (const FFTEngine& engine, juce::Colour colour, bool mainColumn)
{
    const int Wp = picture.getWidth(), Hp = picture.getHeight();
    const float s = scrollStep, x0 = (float) Wp - s, height = (float) Hp;

    // Only the main pass scrolls, clears and draws the grid; the debug pass must leave the column
    // as it is to lie over the output.
    if (mainColumn)
        picture.moveImageSection (0, 0, (int) s, 0, Wp - (int) s, Hp);

    const Spectrum axis (height * zoom, engine, getSampleRate(), frequencyAxis);
    juce::Graphics g (picture);

    if (mainColumn)
    {
        g.setColour (juce::Colours::black);
        g.fillRect (x0, 0.0f, s, height);
        forEachGridOffset (axis,
                           [&] (float offset, bool thick)
                           {
                               g.setColour (thick ? juce::Colours::grey : juce::Colour (0xff555555));
                               g.drawLine (x0, height - offset, x0 + s, height - offset);
                           });
    }

    const float* magnitudes = engine.getMagnitudes();
    const float peak = peakOf (magnitudes, numBins);
    // Silence still scrolls and shows the grid; leaving here also avoids dividing by zero below.
    if (peak == 0.0f)
        return;

    const float gain = normalise ? 1.0f / peak : 1.0f;
    float previousY = 0.0f;
    for (int k = 0; k < numBins; ++k)
    {
        float opacity = toAmplitude (magnitudes[k] * gain);
        // A level that is not a number (an unstable signal) shows as nothing rather than as noise.
        if (!std::isfinite (opacity))
            opacity = 0.0f;
        const float y = height - axis.getBinOffset ((float) k);
        g.setColour (colour.withAlpha (opacity));
        // The band reaches from this bin's y down to the previous bin's: y 190 after 195 fills 190
        // to 195.
        g.fillRect (juce::Rectangle<float> (x0, y, s, std::abs (previousY - y)));
        previousY = y;
    }
}

void Sonogram::paint (juce::Graphics& g)
{
    {
        const juce::ScopedLock rl (renderLock);
        g.drawImageWithin (picture, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
    }

    const auto mouse = getMouseXYRelative();
    if (!getLocalBounds().contains (mouse))
        return;

    const float H = (float) getHeight(), W = (float) getWidth();
    // This axis is in component units, whereas render builds its own in the picture's physical
    // pixels.
    const Spectrum axis (H * zoom, outputEngine, getSampleRate(), frequencyAxis);
    const float f = axis.getFrequencyAt (H - (float) mouse.y);

    g.setColour (juce::Colour (0xffd3d3d3));
    g.setFont (10.0f);
    g.drawText (juce::String (f) + " Hz", juce::Rectangle<int> (0, mouse.y, 100, 100), juce::Justification::topLeft,
                false);

    // Marks the pointer's frequency and its multiples up to the fifth: 440 Hz gives lines at 440,
    // 880, 1320, 1760 and 2200.
    for (int j = 1; j <= 5; ++j)
    {
        g.setColour (j == 1 ? juce::Colour (0xffd3d3d3) : juce::Colours::grey);
        const float y = H - axis.getOffsetAt (f * (float) j);
        g.drawLine (0.0f, y, W, y);
    }
}

void Sonogram::resized()
{
    const juce::ScopedLock rl (renderLock);
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // Rescaling keeps the history. A 300 x 200 component at scale 2 gets 600 x 400 pixels; jmax
    // keeps the image valid while the component has no size.
    picture =
        picture.rescaled (juce::jmax (1, (int) ((float) getWidth() * scale)),
                          juce::jmax (1, (int) ((float) getHeight() * scale)), juce::Graphics::mediumResamplingQuality);
}
} // namespace drow
