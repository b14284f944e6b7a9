#pragma once

#include "displays/SpectralDisplay.h"

namespace drow
{
/** The scrolling time-frequency display: each process() that finds a new block scrolls the picture
    left and paints one column at the right edge, frequency upwards, each bin's band in white
    (output) or yellow (debug) at an opacity given by its level, over a dark frequency grid.
    The window's timer calls process() and then timerCallback() while the display is visible. */
class Sonogram : public SpectralDisplay
{
public:
    /** Engines for up to 2^maxFFTSizeLog2 points; the display starts at 4096. */
    explicit Sonogram (int maxFFTSizeLog2);

    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Pixels scrolled per column: log2 (N) - 7. */
    float scrollStep = 5.0f;

    /** The picture, in physical pixels. */
    const juce::Image& getPicture() const noexcept { return picture; }

private:
    const char* getMenuTitle() const override { return "SONOGRAM"; }
    const char* getAxisName (int range) const override;
    void frequencyAxisChanged() override;
    void fftSizeChanged() override { scrollStep = (float) (getFFTSizeLog2() - 7); }

    void prepareFrame() override;
    void render (const FFTEngine&, juce::Colour, bool mainColumn) override;
    void frameRendered() override { repaintWanted = true; }
    bool transformsEveryBlock() const override { return true; }

    bool repaintWanted = true;
    float pictureZoom = 1.0f;
    juce::Image picture;
};
} // namespace drow
