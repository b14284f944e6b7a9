/*
 * Drives a Spectroscope by hand: samples go in through copySamples, process() turns a waiting
 * block into a spectrum, and the tests read pixels back from the image. A spectrum needs more than
 * one FFT block waiting, which is why the feeds are a little longer than a power of two. Settings
 * are changed through the same numeric choices that the popup menu uses. The last tests feed from
 * a second thread, to check that the feed neither blocks nor allocates while the message thread
 * holds the locks or changes the FFT size.
 */
#include "displays/Spectroscope.h"
#include "tests/displays/Signals.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <thread>

using drow::Spectroscope;
using Spectrum = drow::GraphicalComponent::Spectrum;

namespace
{
constexpr double rate = 44100.0;

/** A spectroscope 513 x 200, so that on the linear axis bin k lies at x = k. */
struct Analyser : testing::Test
{
    // The argument is not the FFT size at the start: the tests begin at 1024 points, on the audio
    // axis and the -60 dB map, as the menu test confirms by its ticks.
    Spectroscope display{ 16 };

    void SetUp() override
    {
        display.setSize (513, 200);
        display.setSampleRate ((float) rate);
    }

    void feed (const std::vector<float>& samples) { display.copySamples (samples.data(), (int) samples.size()); }
    const juce::Image& picture() const { return display.getImage(); }
};

// The place is that of the nearest bin, not of the frequency itself: 1000 Hz at 1024 points falls
// to bin 23, which is 990.5 Hz.
double expectedPeakX (int range, double width, double N, double frequency = 1000.0)
{
    return Signals::peakOffset (range, width, N, rate, frequency);
}
} // namespace

TEST_F (Analyser, AOneKilohertzSinePeaksAtItsPlaceAndLevelOnEveryAxis)
{
    // A full-scale sine reads 0.5 (-6 dB): on the -60 dB map a tenth of the height from the top,
    // less the small loss of a frequency between two bins.
    const auto sine = Signals::sine (1000.0, rate, 1025 * 4);
    for (int range = 0; range < 4; ++range)
    {
        SCOPED_TRACE (range);
        // A choice is a group in the high byte and an entry in the low one: 0x100 is the frequency
        // axis, 0x200 the amplitude, 0x300 the window and 0x400 the FFT size as a power of two.
        display.applyMenuChoice (0x100 | range);
        // 1025 samples, and the last 1024 of them one unbroken stretch of the sine.
        feed ({ sine.begin() + range * 1025, sine.begin() + (range + 1) * 1025 });
        display.process();
        const auto peak = Signals::topmost (picture(), Signals::isWhite);
        EXPECT_NEAR (peak.x, expectedPeakX (range, 513.0, 1024.0), 2.0);
        // 0.4846 is -6.29 dB, so the peak lies 200 * 6.29 / 60, about 21 rows, below the top.
        EXPECT_NEAR (peak.y, 200.0 * (-20.0 * std::log10 (0.4846) / 60.0), 2.0);
    }
}

TEST_F (Analyser, AFifoYieldsOnlyBeyondOneBlockAndKeepsABlockWaiting)
{
    feed (Signals::constant (0.1f, 1024));
    display.process();
    EXPECT_EQ (display.getNumSamplesReady(), 1024); // exactly N waiting: no spectrum yet
    EXPECT_EQ (Signals::countWhere (picture(), Signals::isWhite), 0);

    // This makes 1500 waiting; one block of 1024 is taken and 476 stay for the next.
    feed (Signals::constant (0.1f, 476));
    display.process();
    EXPECT_EQ (display.getNumSamplesReady(), 476);
    EXPECT_GT (Signals::countWhere (picture(), Signals::isWhite), 0);
}

TEST_F (Analyser, SilenceWithNormalisingDrawsAlongTheBottom)
{
    // With silence the peak to normalise by is zero, so this covers the case where scaling has
    // nothing to work with.
    display.normalise = true;
    feed (Signals::constant (0.0f, 1100));
    display.process();
    // Above the bottom rows only the grey grid shows: no trace.
    int bright = 0;
    // The two bottom rows are left out because the trace itself lies there. A brightness over
    // 0.55, about 140 of 255, also catches faint trace edges that isWhite, which needs more than
    // 200, would miss.
    for (int y = 0; y < 198; ++y)
        for (int x = 0; x < 513; ++x)
            bright += picture().getPixelAt (x, y).getBrightness() > 0.55f ? 1 : 0;
    EXPECT_EQ (bright, 0);
}

TEST_F (Analyser, TheDebugSpectrumIsYellowAndGoesWhenTheDebugSignalStops)
{
    const auto out = Signals::sine (1000.0, rate, 1100);
    // The two signals differ in frequency so that their peaks stand apart: about x = 354 for the
    // output and 437 for the debug signal.
    const auto debug = Signals::sine (5000.0, rate, 1100, 0.5);
    display.copySamples (out.data(), debug.data(), 1100);
    display.process();
    const auto yellow = Signals::topmost (picture(), Signals::isYellow);
    EXPECT_NEAR (yellow.x, expectedPeakX (Spectrum::audio, 513.0, 1024.0, 5000.0), 2.0);

    feed (out); // the debug FIFO now receives zeros
    display.process();
    EXPECT_EQ (Signals::countWhere (picture(), Signals::isYellow), 0);
}

TEST_F (Analyser, AnFFTSizeChangeEmptiesTheFifosAndWaitsForAFullNewBlock)
{
    // These would be enough for a spectrum at 1024 points. Were they kept over the change, the
    // 4096 samples fed below would already exceed one new block and draw too early.
    feed (Signals::constant (0.1f, 1500));
    display.applyMenuChoice (0x400 | 12);
    EXPECT_EQ (display.getFFTSizeLog2(), 12);
    EXPECT_EQ (display.getNumBins(), 2048);
    EXPECT_EQ (display.getNumSamplesReady(), 0);

    const auto sine = Signals::sine (1000.0, rate, 4097);
    feed ({ sine.begin(), sine.begin() + 4096 });
    display.process();
    EXPECT_EQ (Signals::countWhere (picture(), Signals::isWhite), 0);
    feed ({ sine.begin() + 4096, sine.end() });
    display.process();
    EXPECT_GT (Signals::countWhere (picture(), Signals::isWhite), 0);
}

TEST_F (Analyser, UnstableSamplesDrawNoGarbageAndTheDisplayRecovers)
{
    for (int range : { 0, 1, 2 })
        for (bool normalise : { false, true })
        {
            display.amplitudeRange = range;
            display.normalise = normalise;
            feed (Signals::unstable (1100));
            display.process();
        }
    display.amplitudeRange = 1;
    display.normalise = false;
    // The first block still holds the last unstable samples; the next one is all sine.
    const auto sine = Signals::sine (1000.0, rate, 2048);
    // Six rounds of 1100 samples, less 1024 taken each time, leave 456 unstable ones. The first
    // process() joins them with 568 of the sine, and the second has 1024 samples of sine alone.
    feed (sine);
    display.process();
    display.process();
    const auto peak = Signals::topmost (picture(), Signals::isWhite);
    EXPECT_NEAR (peak.x, expectedPeakX (Spectrum::audio, 513.0, 1024.0), 2.0);
}

TEST_F (Analyser, MenuListsItsChoicesWithTheCurrentOnesTicked)
{
    auto menu = display.createMenu();
    std::map<int, std::pair<juce::String, bool>> items;
    // The lambda calls itself for submenus, so it needs a named std::function to refer to. Entries
    // with ID 0 cannot be chosen and are passed over.
    std::function<void (const juce::PopupMenu&)> collect = [&] (const juce::PopupMenu& m)
    {
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                collect (*item.subMenu);
            else if (item.itemID != 0)
                items[item.itemID] = { item.text, item.isTicked };
        }
    };
    collect (menu);
    EXPECT_EQ (items[258], std::make_pair (juce::String ("Logarithmic (audio; base 10)"), true));
    EXPECT_EQ (items[513].second, true); // -60 dB
    EXPECT_EQ (items[769], std::make_pair (juce::String ("Hann"), true));
    EXPECT_EQ (items[781].first, "Flat Top");
    EXPECT_EQ (items[1024 + 10], std::make_pair (juce::String ("1024"), true));
    EXPECT_EQ (items[1024 + 15].first, "32768");
    // Four frequency axes, four amplitude entries, fourteen windows and eight FFT sizes. Indexing
    // the map adds a missing ID as an empty entry, so the lookups above could also upset this
    // count.
    EXPECT_EQ (items.size(), 4u + 4u + 14u + 8u);
}

TEST_F (Analyser, TheWheelStretchesTheAxisBetweenOneAndFifty)
{
    juce::MouseWheelDetails up{}, down{};
    up.deltaY = 1.0f;
    down.deltaY = -1.0f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &display, &display, juce::Time(), {}, juce::Time(), 1, false);
    display.mouseWheelMove (event, up);
    EXPECT_FLOAT_EQ (display.zoom, 1.1f);
    // At 1.1 a step the zoom would pass 50 on the 42nd step, so a hundred steps run well into the
    // limit.
    for (int i = 0; i < 100; ++i)
        display.mouseWheelMove (event, up);
    EXPECT_FLOAT_EQ (display.zoom, 50.0f);
    for (int i = 0; i < 100; ++i)
        display.mouseWheelMove (event, down);
    EXPECT_FLOAT_EQ (display.zoom, 1.0f);
}

TEST (SpectralReadout, SitsLeftOfThePointerInTheRightHalf)
{
    // Past the middle, the box ends at the pointer: 300 - 100 = 200. The exact middle, 200 of 400,
    // still counts as the left half, where the box starts 4 pixels to the right of the pointer.
    EXPECT_EQ (drow::SpectralDisplay::readoutBox (300, 0, 400), juce::Rectangle<int> (200, 0, 100, 100));
    EXPECT_EQ (drow::SpectralDisplay::readoutBox (200, 0, 400), juce::Rectangle<int> (204, 0, 100, 100));
}

namespace
{
/** Exposes the display's locks, to hold them against the audio thread. */
struct LockedSpectroscope : Spectroscope
{
    LockedSpectroscope()
        : Spectroscope (16)
    {
    }
    using Spectroscope::processLock;
    using Spectroscope::renderLock;
};
} // namespace

TEST (SpectralFeed, TheAudioThreadNeitherWaitsForTheMessageThreadNorAllocates)
{
    LockedSpectroscope display;
    const auto block = Signals::sine (1000.0, rate, 512);
    // Starts at -1, which no count can give, so the final check for 0 also shows that the thread
    // stored its result.
    std::atomic<long long> allocations{ -1 };
    juce::WaitableEvent done;
    {
        // Both locks held, as while the message thread renders: the feed must still go through.
        const juce::ScopedLock p (display.processLock), r (display.renderLock);
        // The feed has to run on another thread: a juce::CriticalSection is re-entrant, so on this
        // one the held locks would not stand in its way. Nothing calls process() meanwhile, so
        // about a million samples arrive without being drained.
        std::thread audio (
            [&]
            {
                // Counting from inside the thread, around the loop alone, leaves out whatever
                // starting the thread allocates.
                const auto before = AllocationCounter::onThisThread();
                for (int i = 0; i < 1000; ++i)
                {
                    display.copySamples (block.data(), 512);
                    display.copySamples (block.data(), block.data(), 512);
                }
                allocations = AllocationCounter::onThisThread() - before;
                done.signal();
            });
        const bool finished = done.wait (60000);
        EXPECT_TRUE (finished);
        audio.join();
    }
    EXPECT_EQ (allocations.load(), 0);
}

TEST (SpectralFeed, SizeChangesAgainstARunningAudioThreadStayConsistent)
{
    Spectroscope display (16);
    display.setSize (400, 200);
    std::atomic<bool> stop{ false };
    std::atomic<long long> allocations{ 0 }, blocks{ 0 };
    std::thread audio (
        [&]
        {
            const auto block = Signals::sine (1000.0, rate, 4096);
            const auto before = AllocationCounter::onThisThread();
            while (!stop.load())
            {
                display.copySamples (block.data(), block.data(), 4096);
                ++blocks;
            }
            allocations = AllocationCounter::onThisThread() - before;
        });

    for (int round = 0; round < 300; ++round)
    {
        // Steps through 2^8 to 2^15 points, so a fed block of 4096 ranges from sixteen FFT blocks
        // down to an eighth of one.
        display.applyMenuChoice (0x400 | (8 + round % 8));
        display.process();
    }
    // The audio thread ran throughout, and the display still shows the right peak afterwards.
    const auto ranBefore = blocks.load();
    // Waiting for ten more blocks shows that the feed is still running after the last size change.
    // The join must then come before the allocation count is read, as the thread writes it on its
    // way out.
    while (blocks.load() < ranBefore + 10)
        std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_EQ (allocations.load(), 0);

    // The loop ended at 2^11, since 299 % 8 is 3, so this is a real change and empties the FIFOs.
    // The 1100 samples that follow then give one block of pure sine, with its peak at bin 23, near
    // x = 276.
    display.applyMenuChoice (0x400 | 10);
    display.copySamples (Signals::sine (1000.0, rate, 1100).data(), 1100);
    display.process();
    EXPECT_NEAR (Signals::topmost (display.getImage(), Signals::isWhite).x,
                 std::log10 (990.5) / std::log10 (22050.0) * 400.0, 2.0);
}
