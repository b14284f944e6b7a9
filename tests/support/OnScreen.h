#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the display shows, read as a person would see it, for tests on a real desktop. */
namespace OnScreen
{
/** The pixels of an area of the screen as the X server has them now; invalid when unreadable. */
juce::Image grab (juce::Rectangle<int> area);

/** How many pixels of the image lie within the tolerance of the colour, in each channel. */
int countPixels (const juce::Image& image, juce::Colour colour, int tolerance);
} // namespace OnScreen
