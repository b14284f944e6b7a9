#pragma once

#include "displays/SpectralDisplay.h"

namespace drow
{
/** The spectrum display: the newest full block of the output in white over a frequency grid, the
    debug signal in yellow, and under the pointer its frequency and first five harmonics.
    The window's timer calls process() and then timerCallback() while the display is visible. */
class Spectroscope : public SpectralDisplay
{
public:
    /** Engines for up to 2^maxFFTSizeLog2 points; the display starts at 1024. */
    explicit Spectroscope (int maxFFTSizeLog2);

    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The rendered picture, in component units. */
    const juce::Image& getImage() const noexcept { return image; }

private:
    const char* getMenuTitle() const override { return "SPECTRUM"; }
    const char* getAxisName (int range) const override;
    void frequencyAxisChanged() override;

    void render (const FFTEngine&, juce::Colour, bool withGrid) override;
    void frameRendered() override { repaint(); }

    bool renderPending = true;
    juce::Image image;
};
} // namespace drow
