#include "displays/AudioOscilloscope.h"
#include "tests/displays/Signals.h"

#include <gtest/gtest.h>

using drow::AudioOscilloscope;

namespace
{
/** A 300 x 150 oscilloscope (a ring of 600 columns, 300 shown) fed and ticked by hand. */
struct Scope : testing::Test
{
    AudioOscilloscope scope;

    void SetUp() override
    {
        AudioOscilloscope::total_silence = 0;
        scope.setSize (300, 150);
        scope.timerCallback(); // the first tick gives the rings their size
    }

    void feed (const std::vector<float>& samples, const std::vector<float>* debug = nullptr)
    {
        juce::AudioBuffer<float> block (1, (int) samples.size());
        block.copyFrom (0, 0, samples.data(), (int) samples.size());
        if (debug != nullptr)
            scope.copySamples (block, debug->data(), (int) debug->size());
        else
            scope.copySamples (block);
    }

    /** Fills the whole ring with the signal, in two ticks of half a ring each. */
    void fill (float value, const float* debugValue = nullptr)
    {
        for (int half = 0; half < 2; ++half)
        {
            const auto out = Signals::constant (value, 3000);
            const auto dbg = Signals::constant (debugValue != nullptr ? *debugValue : 0.0f, 3000);
            feed (out, debugValue != nullptr ? &dbg : nullptr);
            scope.timerCallback();
        }
    }

    const juce::Image& picture() const { return scope.getFrontImage(); }
};
} // namespace

TEST_F (Scope, KeepsARingOfTwiceItsWidthAndShowsHalfOfIt)
{
    EXPECT_EQ (scope.getRingSize(), 600);
    EXPECT_EQ (picture().getWidth(), 300);
    EXPECT_EQ (picture().getHeight(), 150);
}

TEST_F (Scope, AConstantHalfDrawsATwoPixelBandAtAQuarterOfTheHeight)
{
    fill (0.5f);
    for (int x : { 10, 150, 290 })
        EXPECT_EQ (Signals::rowsWhere (picture(), x, Signals::isWhite), (std::vector<int>{ 37, 38 })) << x;
}

TEST_F (Scope, NormalisingLiftsTheBandToTheTopEdge)
{
    scope.normalise = true;
    fill (0.5f);
    EXPECT_EQ (Signals::rowsWhere (picture(), 150, Signals::isWhite), (std::vector<int>{ 0 }));
}

TEST_F (Scope, TheDebugSignalIsYellowBesideTheWhiteOutput)
{
    const float debugValue = -0.5f;
    fill (0.5f, &debugValue);
    EXPECT_EQ (Signals::rowsWhere (picture(), 150, Signals::isWhite), (std::vector<int>{ 37, 38 }));
    EXPECT_EQ (Signals::rowsWhere (picture(), 150, Signals::isYellow), (std::vector<int>{ 112, 113 }));

    // Without debug samples the yellow trace goes at once.
    fill (0.5f);
    EXPECT_EQ (Signals::countWhere (picture(), Signals::isYellow), 0);
}

TEST_F (Scope, TheLatchedScopeStandsStillWhereTheFreeOneRuns)
{
    // 200 samples a period: 20 columns at 10 samples a column, taken from one table so that every
    // period is exactly alike.
    std::vector<float> period (200);
    for (int i = 0; i < 200; ++i)
        period[(size_t) i] = (float) std::sin (2.0 * M_PI * i / 200.0) * 0.8f;
    long position = 0;
    auto run = [&] (int length)
    {
        std::vector<float> block ((size_t) length);
        for (auto& s : block)
            s = period[(size_t) (position++ % 200)];
        feed (block);
        scope.timerCallback();
        return picture().createCopy();
    };

    for (int latch : { AudioOscilloscope::latchOutput, AudioOscilloscope::latchOff })
    {
        SCOPED_TRACE (latch);
        scope.latch = latch;
        run (3000);
        const auto before = run (3000);
        const auto after = run (510); // 51 columns: not a whole number of periods
        const int moved = Signals::countDifferent (before, after);
        if (latch == AudioOscilloscope::latchOutput)
            EXPECT_EQ (moved, 0);
        else
            EXPECT_GT (moved, 1000);
    }
}

TEST_F (Scope, BlocksFoldIntoColumnsCarryingTheRemainder)
{
    // 512 samples at 10 a column: 51 columns and 2 samples carried; five blocks give 256 columns.
    // Fed a level of 0.5 behind silence, exactly 256 columns at the newest end show the band.
    scope.latch = AudioOscilloscope::latchOff;
    feed (Signals::constant (0.0f, 3000));
    scope.timerCallback();
    for (int block = 0; block < 5; ++block)
        feed (Signals::constant (0.5f, 512));
    scope.timerCallback();
    int banded = 0;
    for (int x = 0; x < 300; ++x)
        banded += Signals::rowsWhere (picture(), x, Signals::isWhite) == std::vector<int>{ 37, 38 } ? 1 : 0;
    EXPECT_NEAR (banded, 256, 2);
}

TEST_F (Scope, LongSilenceBecomesAFlatLineAndTheFirstSoundBringsTheWaveBack)
{
    scope.latch = AudioOscilloscope::latchOff;
    for (int tick = 0; tick < 3; ++tick) // 900 silent columns, more than the ring's 600
    {
        feed (Signals::constant (0.0f, 3000));
        scope.timerCallback();
    }
    for (int x : { 0, 150, 299 })
        EXPECT_EQ (Signals::rowsWhere (picture(), x, Signals::isWhite), (std::vector<int>{ 74, 75 }));

    // More silence draws nothing new; then one block of sound comes back as a waveform.
    feed (Signals::constant (0.0f, 3000));
    scope.timerCallback();
    feed (Signals::constant (0.5f, 3000));
    scope.timerCallback();
    EXPECT_EQ (Signals::rowsWhere (picture(), 299, Signals::isWhite), (std::vector<int>{ 37, 38 }));
}

TEST_F (Scope, LatchingOnAnAbsentDebugSignalShowsTheOlderHalf)
{
    scope.latch = AudioOscilloscope::latchDebug;
    feed (Signals::constant (0.0f, 3000));
    scope.timerCallback();
    feed (Signals::constant (0.5f, 3000)); // the newest half
    scope.timerCallback();
    EXPECT_EQ (Signals::rowsWhere (picture(), 150, Signals::isWhite), (std::vector<int>{ 74, 75 }));
}

TEST_F (Scope, TheWheelSetsSamplesPerColumnWithinTwoToAHundred)
{
    juce::MouseWheelDetails down{}, up{};
    down.deltaY = -1.0f;
    up.deltaY = 1.0f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &scope, &scope, juce::Time(), {}, juce::Time(), 1, false);
    for (int i = 0; i < 200; ++i)
        scope.mouseWheelMove (event, down);
    EXPECT_EQ (scope.getSamplesPerColumn(), 100);
    for (int i = 0; i < 200; ++i)
        scope.mouseWheelMove (event, up);
    EXPECT_EQ (scope.getSamplesPerColumn(), 2);
}

TEST_F (Scope, SamplesThatAreNotNumbersOrHugeDrawAndPassOver)
{
    for (int range : { 0, 1, 2 })
        for (bool normalise : { false, true })
        {
            SCOPED_TRACE (range * 2 + normalise);
            scope.amplitudeRange = range;
            scope.normalise = normalise;
            feed (Signals::unstable (3000));
            scope.timerCallback();
        }
    scope.amplitudeRange = 0;
    scope.normalise = false;
    fill (0.5f);
    EXPECT_EQ (Signals::rowsWhere (picture(), 150, Signals::isWhite), (std::vector<int>{ 37, 38 }));
}

TEST_F (Scope, ColumnsOfNothingButNaNStayEmptyAndLeaveTheGainToTheRest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    scope.latch = AudioOscilloscope::latchOff;
    fill (nan);
    EXPECT_EQ (Signals::countWhere (picture(), Signals::isWhite), 0);

    // 200 columns of NaN, then 200 of 0.5, in one tick: normalised by the 0.5 alone, the newer
    // columns lie at the top edge, and the older ones stay empty.
    scope.normalise = true;
    auto samples = Signals::constant (nan, 2000);
    const auto half = Signals::constant (0.5f, 2000);
    samples.insert (samples.end(), half.begin(), half.end());
    feed (samples);
    scope.timerCallback();
    ASSERT_FALSE (Signals::rowsWhere (picture(), 250, Signals::isWhite).empty());
    EXPECT_EQ (Signals::rowsWhere (picture(), 250, Signals::isWhite).front(), 0);
    EXPECT_TRUE (Signals::rowsWhere (picture(), 50, Signals::isWhite).empty());
}

TEST_F (Scope, MenuChoicesSetLatchRangeAndNormalising)
{
    scope.applyMenuChoice (0x100); // Latch Off
    EXPECT_EQ (scope.latch, AudioOscilloscope::latchOff);
    scope.applyMenuChoice (0x202);
    EXPECT_EQ (scope.amplitudeRange, 2);
    scope.applyMenuChoice (515);
    EXPECT_TRUE (scope.normalise);
    scope.applyMenuChoice (0); // dismissed
    EXPECT_EQ (scope.latch, AudioOscilloscope::latchOff);
    EXPECT_EQ (scope.amplitudeRange, 2);
    EXPECT_TRUE (scope.normalise);
}
