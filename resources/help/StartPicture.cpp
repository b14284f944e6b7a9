// Draws the start page's background picture for one deliverable:
//
//     start-picture <name> <tagline> <output.png>
//
// The page shows the picture at 380 x 229 with its panel over the lower half, so the name and the
// wave sit in the band above it. Drawn at twice that size, so that it stays sharp when scaled.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr int scale = 2;
constexpr int width = 380 * scale;
constexpr int height = 229 * scale;

juce::Path wave (float phase, float amplitude, float top, float cycles)
{
    juce::Path p;
    for (int x = 0; x <= width; x += 2)
    {
        auto t = (float) x / (float) width;
        // A decaying, slowly detuned pair of partials: something that sounds, drawn.
        auto y = std::sin (juce::MathConstants<float>::twoPi * cycles * t + phase)
                 + 0.35f * std::sin (juce::MathConstants<float>::twoPi * cycles * 2.02f * t + 2.0f * phase);
        auto envelope = 0.35f + 0.65f * std::exp (-2.2f * t);
        auto point = juce::Point<float> ((float) x, top + amplitude * envelope * y);
        if (x == 0)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
    }
    return p;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: start-picture <name> <tagline> <output.png>\n";
        return 64;
    }

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        juce::ColourGradient sky (juce::Colour (0xff03324a), 0.0f, 0.0f, juce::Colour (0xff0b6f8f), (float) width,
                                  (float) height, false);
        sky.addColour (0.55, juce::Colour (0xff025e80));
        g.setGradientFill (sky);
        g.fillAll();

        // Faint grid, as on a scope's screen.
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        for (int x = 0; x < width; x += 19 * scale)
            g.fillRect (x, 0, 1, height);
        for (int y = 0; y < height; y += 19 * scale)
            g.fillRect (0, y, width, 1);

        auto centre = 72.0f * scale;
        for (int i = 3; i >= 0; --i)
        {
            auto alpha = i == 0 ? 0.95f : 0.18f / (float) i;
            g.setColour (juce::Colour (0xffa8e6ff).withAlpha (alpha));
            g.strokePath (wave (0.6f * (float) i, 9.0f * scale, centre, 6.0f),
                          juce::PathStrokeType ((i == 0 ? 1.6f : 1.0f + 2.5f * (float) i) * scale));
        }

        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("DejaVu Sans", 30.0f * scale, juce::Font::bold));
        g.drawText (argv[1], 20 * scale, 6 * scale, 200 * scale, 36 * scale, juce::Justification::centredLeft);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.setFont (juce::Font ("DejaVu Sans", 11.0f * scale, juce::Font::plain));
        g.drawText (argv[2], 20 * scale, 40 * scale, 340 * scale, 14 * scale, juce::Justification::centredLeft);

        // The strip below the panel: a quiet base line.
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.fillRect (20 * scale, 221 * scale, 340 * scale, scale / 2 + 1);
    }

    juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;
    if (!stream.openedOk() || !png.writeImageToStream (image, stream))
    {
        std::cerr << "start-picture: can't write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
