/*
 * Captures the screen through the external import command, which writes a temporary PNG that is
 * read back as an image, and counts the pixels of an image that lie near a colour.
 */
#include "tests/support/OnScreen.h"

#include <juce_core/juce_core.h>

namespace OnScreen
{
juce::Image grab (juce::Rectangle<int> area)
{
    auto file = juce::File::createTempFile (".png");
    juce::ChildProcess import;
    // An area of 300 by 200 at (10, 20) is passed as 300x200+10+20.
    juce::StringArray command{ "import",
                               "-window",
                               "root",
                               "-crop",
                               juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                                   + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                               file.getFullPathName() };
    juce::Image image;
    // The second argument, 0, leaves the command's output uncaptured. A failed start or a wait
    // past 20 seconds skips the load, so the image stays invalid.
    if (import.start (command, 0) && import.waitForProcessToFinish (20000))
        image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

int countPixels (const juce::Image& image, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - colour.getRed()) <= tolerance
                && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (c.getBlue() - colour.getBlue()) <= tolerance)
                ++count;
        }
    return count;
}
} // namespace OnScreen
