#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Paints a component (and its children) into an image, as it would appear on screen. When
    VEMO_SNAPSHOT_DIR is set, the image is also written there as NAME.png for a person to look at. */
inline juce::Image snapshot (juce::Component& c, const juce::String& name = {})
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {});

    if (dir.isNotEmpty() && name.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (dir).getChildFile (name + ".png"));
        if (out.openedOk())
        {
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }

    return image;
}

inline int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                        const std::function<bool (juce::Colour)>& matches)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (matches (image.getPixelAt (x, y)))
                ++count;

    return count;
}

inline bool isDark (juce::Colour c) { return c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() < 60; }
inline bool isReddish (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 100 && c.getBlue() < 100; }
inline bool isBluish (juce::Colour c) { return c.getBlue() > 150 && c.getRed() < 100 && c.getGreen() < 100; }
