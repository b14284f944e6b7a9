/*
 * Checks the arithmetic behind the displays with plain numbers, without rendering a picture. The
 * amplitude maps are static functions compared with worked decibel values. The frequency axes are
 * built from a length in pixels, an FFT size, a sample rate and a range, then asked for offsets
 * and frequencies, and the grid lines are collected through a callback. The ranges are passed as
 * plain integers from 0 to 3, so their numbering matters here.
 */
#include "displays/AudioOscilloscope.h"
#include "displays/Spectrum.h"

#include <gtest/gtest.h>
#include <set>

using drow::AudioOscilloscope;
using drow::GraphicalComponent;
using Spectrum = drow::GraphicalComponent::Spectrum;

TEST (AmplitudeMaps, MagnitudeMapsOntoZeroToOne)
{
    // Both logarithmic maps are linear in decibels and reach 1 at full scale. 0.01 is -40 dB, so
    // the 60 dB map gives 1 - 40/60 = 1/3; 0.001 is -60 dB, so the other map, which spans 100 dB,
    // gives 1 - 60/100 = 0.4. Zero, whose logarithm is minus infinity, must still give 0.
    struct
    {
        float (*map) (float);
        float in, out;
    } cases[] = {
        { GraphicalComponent::toLogarithmic60, 1.0f, 1.0f },
        { GraphicalComponent::toLogarithmic60, 0.001f, 0.0f },
        { GraphicalComponent::toLogarithmic60, 0.01f, 1.0f / 3 },
        { GraphicalComponent::toLogarithmic60, 0.0f, 0.0f },
        { GraphicalComponent::toLogarithmic60, 1e-9f, 0.0f },
        { GraphicalComponent::toLogarithmic, 0.001f, 0.4f },
        { GraphicalComponent::toLogarithmic, 0.00001f, 0.0f },
        { GraphicalComponent::toLogarithmic, 0.0f, 0.0f },
        { GraphicalComponent::toLinear, 0.25f, 0.25f },
        { GraphicalComponent::toLinear, -1.0f, 0.0f },
        { GraphicalComponent::toLinear, 3.0f, 1.0f },
        { GraphicalComponent::toLogarithmic60, 3.0f, 1.0f },
        { GraphicalComponent::toLogarithmic, 3.0f, 1.0f },
        { GraphicalComponent::toLogarithmic, INFINITY, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.map (c.in), c.out, 1e-5) << c.in;
}

TEST (AmplitudeMaps, OscilloscopeMapsKeepTheSign)
{
    // Unlike the magnitude map of the same name, this one does not clamp.
    EXPECT_EQ (AudioOscilloscope::toLinear (-1.7f), -1.7f);
    EXPECT_EQ (AudioOscilloscope::toLogarithmic60 (-0.001f), 0.0f);
    EXPECT_EQ (AudioOscilloscope::toLogarithmic60 (0.001f), 0.0f);
    // The magnitude is mapped and the sign put back: 0.5 is -6.02 dB, and 1 - 6.02/60 is about
    // 0.9.
    EXPECT_NEAR (AudioOscilloscope::toLogarithmic60 (-0.5f), -0.8995f, 1e-3);
    EXPECT_NEAR (AudioOscilloscope::toLogarithmic (-0.001f), -0.4f, 1e-5);
    EXPECT_EQ (AudioOscilloscope::toLogarithmic (0.0f), 0.0f);
}

TEST (FrequencyAxis, OffsetsOfKnownFrequenciesAndBins)
{
    // 1024 points give 513 bins, so at this length one bin takes one pixel and 1000 Hz lies at
    // 1000 * 1024 / 44100 = 23.22.
    const Spectrum lin (513.0f, 1024, 44100.0f, Spectrum::linear);
    EXPECT_NEAR (lin.getBinOffset (100.0f), 100.0f, 1e-3);
    EXPECT_NEAR (lin.getOffsetAt (1000.0f), 23.22f, 0.01f);

    const Spectrum log (513.0f, 1024, 44100.0f, Spectrum::logarithmic);
    EXPECT_EQ (log.getBinOffset (0.0f), 0.0f);
    EXPECT_NEAR (log.getBinOffset (512.0f), 513.0f, 1e-3);

    const Spectrum audio (400.0f, 1024, 48000.0f, Spectrum::audio);
    EXPECT_NEAR (audio.getOffsetAt (1.0f), 0.0f, 1e-4);
    EXPECT_NEAR (audio.getOffsetAt (24000.0f), 400.0f, 1e-3);
    // Frequencies off either end of the axis give 0; one above the top is not held at the far end.
    EXPECT_EQ (audio.getOffsetAt (0.5f), 0.0f);
    EXPECT_EQ (audio.getOffsetAt (30000.0f), 0.0f);

    const Spectrum music (1000.0f, 1024, 44100.0f, Spectrum::music);
    EXPECT_NEAR (music.getOffsetAt (8.0f), 0.0f, 1e-4);
    EXPECT_NEAR (music.getOffsetAt (10000.0f), 1000.0f, 1e-2);
    // The axis runs from 8 Hz to 10 kHz in octaves: log2 (80 / 8) / log2 (1250) = 3.32 / 10.29, or
    // 0.323 of the length.
    EXPECT_NEAR (music.getOffsetAt (80.0f), 323.0f, 0.5f);
    EXPECT_EQ (music.getOffsetAt (7.0f), 0.0f);
    EXPECT_EQ (music.getOffsetAt (12000.0f), 0.0f);
    EXPECT_EQ (music.getBinOffset (0.0f), 0.0f);
}

TEST (FrequencyAxis, FrequencyAtInvertsOffsetAtInsideEveryRange)
{
    for (int range = 0; range < 4; ++range)
    {
        const Spectrum axis (800.0f, 4096, 44100.0f, range);
        // These all lie between 8 Hz and 10 kHz, the narrowest range, since outside it the offset
        // is 0 and cannot be turned back.
        for (float f : { 20.0f, 100.0f, 440.0f, 1000.0f, 5000.0f, 9000.0f })
        {
            SCOPED_TRACE (range);
            EXPECT_NEAR (axis.getFrequencyAt (axis.getOffsetAt (f)), f, f * 1e-4f);
        }
    }
}

TEST (FrequencyAxis, GridLinesOfTheAudioRangeAt44100)
{
    std::set<float> thin, thick;
    Spectrum::forEachGridLine (Spectrum::audio, 22050.0f,
                               [&] (float f, bool isThick) { (isThick ? thick : thin).insert (f); });
    // The thin lines are 0 to 9, then 10 to 90, 100 to 900 and 1000 to 9000, and last 10000 and
    // 20000, as 30000 would pass 22050. The powers of ten from 10 up are reported as thin and as
    // thick, so they belong to both sets.
    std::set<float> expected;
    for (int decade = 1; decade <= 1000; decade *= 10)
        for (int i = decade == 1 ? 0 : 1; i < 10; ++i)
            expected.insert ((float) (i * decade));
    expected.insert (10000.0f);
    expected.insert (20000.0f);
    EXPECT_EQ (thin, expected);
    EXPECT_EQ (thick, (std::set<float>{ 10.0f, 100.0f, 1000.0f, 10000.0f }));

    // A vector, unlike the sets above, keeps the order and any repeats, which the count and the
    // index below rely on.
    std::vector<float> music;
    Spectrum::forEachGridLine (Spectrum::music, 22050.0f,
                               [&] (float f, bool isThick)
                               {
                                   EXPECT_FALSE (isThick);
                                   music.push_back (f);
                               });
    ASSERT_EQ (music.size(), 14u); // 2.04 Hz doubled up to 16.7 kHz
    EXPECT_NEAR (music[2], 8.1758f, 1e-3);
}
