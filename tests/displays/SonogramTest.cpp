#include "displays/Sonogram.h"
#include "tests/displays/Signals.h"

#include <gtest/gtest.h>

using drow::Sonogram;

namespace
{
constexpr double rate = 44100.0;

/** A sonogram 400 x 200 at scale 1, so that its picture has the component's size. */
struct Sono : testing::Test
{
    Sonogram display{ 16 };

    void SetUp() override
    {
        display.setSize (400, 200);
        display.setSampleRate ((float) rate);
    }

    void feed (const std::vector<float>& samples) { display.copySamples (samples.data(), (int) samples.size()); }
    const juce::Image& picture() const { return display.getPicture(); }

    /** Tall, linear in frequency and at 1024 points, so that each bin's band is over a pixel high. */
    void spreadBins()
    {
        display.setSize (400, 800);
        display.applyMenuChoice (0x100 | 0);
        display.applyMenuChoice (0x400 | 10);
    }

    /** The row of the brightest white pixel in a picture column, -1 when there is none. */
    int brightestRow (int x) const
    {
        int best = -1;
        float level = 0.3f;
        for (int y = 0; y < picture().getHeight(); ++y)
        {
            const auto c = picture().getPixelAt (x, y);
            if (c.getSaturation() < 0.2f && c.getBrightness() > level)
                level = c.getBrightness(), best = y;
        }
        return best;
    }
};
} // namespace

TEST_F (Sono, ASweepClimbsFromColumnToColumn)
{
    // One block per column, each a little higher in frequency than the last.
    spreadBins();
    std::vector<int> rows;
    double phase = 0.0;
    for (int column = 0; column < 12; ++column)
    {
        const double frequency = 500.0 * std::pow (1.25, column);
        std::vector<float> block (1025);
        for (auto& s : block)
        {
            s = (float) std::sin (phase);
            phase += 2.0 * M_PI * frequency / rate;
        }
        feed (block);
        display.process();
        rows.push_back (brightestRow (picture().getWidth() - 3));
    }
    for (size_t i = 1; i < rows.size(); ++i)
    {
        ASSERT_GE (rows[i - 1], 0);
        EXPECT_LT (rows[i], rows[i - 1]) << "column " << i; // higher frequency, higher up
    }
    // Each column moved the older ones left by the scroll step: the first column is now 33 px left.
    EXPECT_EQ (brightestRow (picture().getWidth() - 3 - 11 * 3), rows.front());
}

TEST_F (Sono, AOneKilohertzSineLiesAtItsPlaceAndLevelOnEveryAxis)
{
    // Tall, so that a bin's band near 1 kHz is about a pixel high on the logarithmic axes.
    display.setSize (400, 800);
    display.normalise = false;
    const auto sine = Signals::sine (1000.0, rate, 4097);
    for (int range = 0; range < 4; ++range)
    {
        SCOPED_TRACE (range);
        display.applyMenuChoice (0x100 | range);
        feed (sine);
        display.process();
        const int x = picture().getWidth() - 3;
        const double expected = 800.0 - Signals::peakOffset (range, 800.0, 4096.0, rate, 1000.0);
        EXPECT_NEAR (brightestRow (x), expected, 2.0);
        // A full-scale sine reads half of full scale: -6 dB, so 0.9 on the -60 dB map.
        if (range == 1) // there the band is more than a pixel high, so one row is wholly covered
        {
            EXPECT_NEAR (picture().getPixelAt (x, brightestRow (x)).getBrightness(), 0.9f, 0.06f);
        }
    }
}

TEST_F (Sono, ARunawaySineNormalisesAsAQuietOneDoes)
{
    // Squared in float, the parts of a 1e30 sine's spectrum overflow, and an infinite peak would
    // take every bin's level away under normalising.
    display.normalise = true;
    const int x = picture().getWidth() - 3;
    feed (Signals::sine (1000.0, rate, 4097, 0.5));
    display.process();
    const int row = brightestRow (x);
    ASSERT_GE (row, 0);
    feed (Signals::sine (1000.0, rate, 4097, 1e30));
    display.process();
    EXPECT_EQ (brightestRow (x), row);
}

TEST_F (Sono, TheScrollStepFollowsTheFFTSize)
{
    EXPECT_FLOAT_EQ (display.scrollStep, 5.0f);
    display.applyMenuChoice (0x400 | 8);
    EXPECT_FLOAT_EQ (display.scrollStep, 1.0f);
    display.applyMenuChoice (0x400 | 15);
    EXPECT_FLOAT_EQ (display.scrollStep, 8.0f);
    EXPECT_EQ (display.getNumBins(), 16384);
}

TEST_F (Sono, FewerThanABlockNeitherScrollsNorDraws)
{
    feed (Signals::sine (1000.0, rate, 4097));
    display.process();
    const auto before = picture().createCopy();
    feed (Signals::sine (1000.0, rate, 4095)); // 4096 waiting, one short of a column
    display.process();
    EXPECT_EQ (Signals::countDifferent (before, picture()), 0);
}

TEST_F (Sono, SilenceDrawsOnlyTheGridAndTheDebugColumnIsYellow)
{
    feed (Signals::constant (0.0f, 4097));
    display.process();
    const int x = picture().getWidth() - 3;
    EXPECT_TRUE (Signals::rowsWhere (picture(), x, Signals::isWhite).empty());
    EXPECT_FALSE (Signals::rowsWhere (picture(), x, [] (juce::Colour c) { return c.getBrightness() > 0.2f; }).empty());

    spreadBins();
    const auto out = Signals::sine (1000.0, rate, 1025, 0.5);
    const auto debug = Signals::sine (5000.0, rate, 1025);
    display.copySamples (out.data(), debug.data(), 1025);
    display.process();
    EXPECT_FALSE (Signals::rowsWhere (picture(), x, Signals::isYellow).empty());
}

TEST_F (Sono, UnstableSamplesDrawNothingAndTheDisplayRecovers)
{
    for (bool normalise : { false, true })
    {
        display.normalise = normalise;
        feed (Signals::unstable (4097));
        display.process();
    }
    display.normalise = true;
    feed (Signals::sine (1000.0, rate, 4096 * 2));
    display.process();
    EXPECT_GE (brightestRow (picture().getWidth() - 3), 0);
}

TEST_F (Sono, TheWheelStretchesThePictureFromTheBottomAtTheNextColumn)
{
    display.setSize (400, 400);
    feed (Signals::sine (2000.0, rate, 4097));
    display.process();
    const int x = picture().getWidth() - 3;
    const int before = brightestRow (x);
    ASSERT_GT (before, 0);

    juce::MouseWheelDetails up{};
    up.deltaY = 1.0f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &display, &display, juce::Time(), {}, juce::Time(), 1, false);
    display.mouseWheelMove (event, up);
    EXPECT_EQ (brightestRow (x), before); // the picture follows only at the next column

    feed (Signals::sine (2000.0, rate, 4096));
    display.process();
    // The old column moved left by one step, and up: 1.1 times as far from the bottom.
    EXPECT_NEAR (brightestRow (x - 5), 400.0 - (400.0 - before) * 1.1, 2.0);
    // The new column is drawn on the stretched axis too.
    EXPECT_NEAR (brightestRow (x), brightestRow (x - 5), 2.0);
}
