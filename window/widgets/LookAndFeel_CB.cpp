/*
 * Draws the example box in two steps: drawComboBox() has drawBackground() paint the glossy
 * capsule, then puts the arrows on top. The base colours come from the box itself, so restyling
 * the box changes the shades here.
 */
#include "window/widgets/LookAndFeel_CB.h"

LookAndFeel_CB::~LookAndFeel_CB() = default;

juce::Font LookAndFeel_CB::getComboBoxFont (juce::ComboBox&) { return juce::Font (12.0f, juce::Font::plain); }

void LookAndFeel_CB::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                   int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    drawBackground (g, 0, 0, width, height, box.findColour (juce::ComboBox::backgroundColourId), false, isButtonDown);

    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;

    // Just below a quarter, so that the up arrow's tip rounds the same way in every build.
    const float quarter = std::nextafter (0.25f, 0.0f);

    juce::Path arrows;
    // In a button 20 high the upper arrow spans y 5 to 9 and the lower one 11 to 15, mirrored
    // about the middle.
    arrows.addTriangle (bx + 0.5f * bw, by + quarter * bh, bx + 0.7f * bw, by + 0.45f * bh, bx + 0.3f * bw,
                        by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh, bx + 0.7f * bw, by + 0.55f * bh, bx + 0.3f * bw,
                        by + 0.55f * bh);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath (arrows);
}

void LookAndFeel_CB::drawBackground (juce::Graphics& g, int, int, int width, int height, const juce::Colour& colour,
                                     bool highlighted, bool isButtonDown)
{
    auto base = colour.withMultipliedSaturation (highlighted ? 1.0f : 0.0f);

    if (isButtonDown || highlighted)
        base = base.contrasting (isButtonDown ? 0.2f : 0.1f);

    if (width <= 0 || height <= 0)
        return;

    juce::Path outline;
    // The half-pixel inset keeps the 1-pixel outline within the bounds; the flags curve the two
    // left corners only.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 4.0f, true, false, true,
                                 false);

    const auto b = base.getBrightness(), a = base.getFloatAlpha();

    g.setGradientFill (
        juce::ColourGradient (base.brighter (0.2f), 0.0f, 0.0f, base.darker (0.25f), 0.0f, (float) height, false));
    g.fillPath (outline);

    // Squaring the brightness fades the highlight on dark colours: an opaque 0.5 gives alpha 0.1,
    // full white 0.4.
    g.setColour (juce::Colours::white.withAlpha (0.4f * a * b * b));
    // Shifted and squeezed to sit inside the dark outline: at height 20 the top moves from 0.5 to
    // 1.38 and the bottom from 19.5 to 18.86.
    g.strokePath (
        outline, juce::PathStrokeType (1.0f),
        juce::AffineTransform::translation (0.0f, 1.0f).scaled (1.0f, ((float) height - 1.6f) / (float) height));

    g.setColour (juce::Colours::black.withAlpha (0.4f * a));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}
