// Draws the window's logo and background tile and writes them as a C++ source of Base64 texts.
// Usage: vemo_artwork_generator <output.cpp> [folder for the PNG files, to look at them]

#include <juce_graphics/juce_graphics.h>

#include <png.h>

#include <cmath>
#include <vector>

namespace
{
const juce::Colour ink (0xff45525a);
const juce::Colour blue (0xff80b8d0);
const juce::Colour deepBlue (0xff4a86a4);

juce::Path wordmark (float x, float top, float bottom)
{
    const float mid = (top + bottom) * 0.5f, r = (bottom - top) * 0.5f - 4.0f;
    const float pi = juce::MathConstants<float>::pi;
    juce::Path p;

    // v
    p.startNewSubPath (x + 4, top + 4);
    p.lineTo (x + 22, bottom - 4);
    p.lineTo (x + 40, top + 4);
    x += 60;

    // e: a bar across the middle and a ring left open at its lower right
    p.startNewSubPath (x + 22 - r, mid);
    p.lineTo (x + 22 + r, mid);
    p.addCentredArc (x + 22, mid, r, r, 0.0f, 0.5f * pi, -1.22f * pi, false);
    x += 60;

    // m: a stem and two arches
    const float arch = 14.5f, shoulder = top + 4 + arch;
    p.startNewSubPath (x + 4, bottom - 4);
    p.lineTo (x + 4, shoulder);
    p.addCentredArc (x + 4 + arch, shoulder, arch, arch, 0.0f, -0.5f * pi, 0.5f * pi, false);
    p.lineTo (x + 4 + 2 * arch, bottom - 4);
    p.startNewSubPath (x + 4 + 2 * arch, shoulder);
    p.addCentredArc (x + 4 + 3 * arch, shoulder, arch, arch, 0.0f, -0.5f * pi, 0.5f * pi, false);
    p.lineTo (x + 4 + 4 * arch, bottom - 4);
    return p;
}

juce::Image drawLogo()
{
    juce::Image image (juce::Image::ARGB, 360, 64, true);
    juce::Graphics g (image);

    const float markSize = 56.0f, left = 24.0f, top = 4.0f;

    // The mark: a blue tile with one period of a wave across it.
    const juce::Rectangle<float> mark (left, top, markSize, markSize);
    g.setGradientFill (juce::ColourGradient (blue, mark.getTopLeft(), deepBlue, mark.getBottomRight(), false));
    g.fillRoundedRectangle (mark, 12.0f);

    juce::Path wave;
    for (int i = 0; i <= 48; ++i)
    {
        const float t = (float) i / 48.0f;
        const float x = mark.getX() + 10.0f + t * (markSize - 20.0f);
        const float y = mark.getCentreY() - 13.0f * std::sin (t * juce::MathConstants<float>::twoPi);
        i == 0 ? wave.startNewSubPath (x, y) : wave.lineTo (x, y);
    }
    g.setColour (juce::Colours::white);
    g.strokePath (wave, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const juce::PathStrokeType letters (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const float x = left + markSize + 18.0f, letterTop = 12.0f, letterBottom = 56.0f;

    g.setColour (ink);
    g.strokePath (wordmark (x, letterTop, letterBottom), letters);

    // o, in the mark's colour
    const float r = (letterBottom - letterTop) * 0.5f - 4.0f;
    juce::Path o;
    o.addEllipse (x + 224 - r, (letterTop + letterBottom) * 0.5f - r, 2 * r, 2 * r);
    g.setColour (deepBlue);
    g.strokePath (o, letters);
    return image;
}

/** Smooth noise along one axis that repeats every `period` samples. */
float periodicNoise (float x, int period, juce::uint32 seed)
{
    const auto hash = [seed] (int i)
    {
        auto h = (juce::uint32) i * 2654435761u ^ seed;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return (float) (h & 0xffff) / 65535.0f;
    };
    const int i = (int) std::floor (x);
    const float f = x - (float) i, s = f * f * (3.0f - 2.0f * f);
    const auto at = [&] (int k) { return hash (((k % period) + period) % period); };
    return at (i) + (at (i + 1) - at (i)) * s;
}

/** A soft grey panel: light at the top, darker below, finely brushed, with three faint waves. */
std::vector<juce::uint8> drawTile (int width, int height)
{
    std::vector<float> grey ((size_t) (width * height));
    const float twoPi = juce::MathConstants<float>::twoPi;

    for (int y = 0; y < height; ++y)
    {
        const float t = (float) y / (float) (height - 1);
        const float base = 150.0f - 46.0f * t * t - 10.0f * t;

        for (int x = 0; x < width; ++x)
        {
            // Brushed: long streaks along x, different on every row, repeating across the width.
            const float streak = periodicNoise ((float) x / 40.0f, width / 40, (juce::uint32) y * 7919u) - 0.5f;
            const float grain = periodicNoise ((float) x / 3.0f, width / 3, (juce::uint32) y * 104729u) - 0.5f;
            grey[(size_t) (y * width + x)] = base + 5.0f * streak + 2.0f * grain;
        }
    }

    // Waves with whole periods across the width, so the tile joins itself seamlessly.
    struct Wave
    {
        float centre, amplitude, periods, phase, brightness, thickness;
    };
    for (const auto& w : { Wave{ 0.58f, 46.0f, 1.0f, 0.3f, 9.0f, 2.6f }, Wave{ 0.64f, 30.0f, 2.0f, 1.9f, 6.0f, 2.0f },
                           Wave{ 0.70f, 18.0f, 3.0f, 4.1f, 4.0f, 1.6f } })
    {
        for (int x = 0; x < width; ++x)
        {
            const float phase = twoPi * w.periods * (float) x / (float) width + w.phase;
            const float cy = w.centre * (float) height + w.amplitude * std::sin (phase);
            for (int y = juce::jmax (0, (int) (cy - 8)); y < juce::jmin (height, (int) (cy + 8)); ++y)
            {
                const float d = ((float) y - cy) / w.thickness;
                grey[(size_t) (y * width + x)] += w.brightness * std::exp (-d * d);
            }
        }
    }

    std::vector<juce::uint8> bytes (grey.size());
    for (size_t i = 0; i < grey.size(); ++i)
        bytes[i] = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (grey[i]));
    return bytes;
}

struct PngWriter
{
    static void write (png_structp png, png_bytep data, png_size_t length)
    {
        static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
    }
    static void flush (png_structp) {}
};

/** Encodes rows of `channels` bytes a pixel: 1 is grey, 4 is RGBA. */
juce::MemoryBlock encodePng (const std::vector<juce::uint8>& pixels, int width, int height, int channels)
{
    juce::MemoryOutputStream out;
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    png_set_write_fn (png, &out, PngWriter::write, PngWriter::flush);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8,
                  channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level (png, 9);
    png_write_info (png, info);
    for (int y = 0; y < height; ++y)
        png_write_row (png, const_cast<png_bytep> (pixels.data() + (size_t) (y * width * channels)));
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return out.getMemoryBlock();
}

std::vector<juce::uint8> rgbaOf (const juce::Image& image)
{
    std::vector<juce::uint8> bytes;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y); // unpremultiplied
            bytes.insert (bytes.end(), { c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() });
        }
    return bytes;
}

juce::String asSource (const char* space, const juce::MemoryBlock& png)
{
    const auto text = juce::Base64::toBase64 (png.getData(), png.getSize());
    juce::String source;
    source << "const char* const " << space << "::data =\n";
    for (int i = 0; i < text.length(); i += 100)
        source << "    \"" << text.substring (i, i + 100) << "\"\n";
    return source << "    ;\n\n";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;

    const auto logo = encodePng (rgbaOf (drawLogo()), 360, 64, 4);
    const auto tile = encodePng (drawTile (1280, 500), 1280, 500, 1);

    if (argc > 2)
    {
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        folder.getChildFile ("logo.png").replaceWithData (logo.getData(), logo.getSize());
        folder.getChildFile ("background.png").replaceWithData (tile.getData(), tile.getSize());
    }

    juce::String source;
    source << "// Drawn by ArtworkGenerator.cpp; do not edit.\n#include \"resources/artwork/Artwork.h\"\n\n"
           << asSource ("Background", tile) << asSource ("Logo", logo);

    return juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).replaceWithText (source) ? 0 : 1;
}
