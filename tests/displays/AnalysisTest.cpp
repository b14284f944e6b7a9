#include "displays/analysis/FFTEngine.h"
#include "displays/analysis/FifoBuffer.h"
#include "displays/analysis/WriterGate.h"
#include "tests/displays/Signals.h"

#include <gtest/gtest.h>
#include <thread>

using drow::Window;

namespace
{
struct WindowCase
{
    int type;
    double end;    // first (and, by symmetry, last) coefficient
    double centre; // the coefficient in the middle of an odd-length table
    double mean;   // coherent gain of the shape
};

// Textbook values: ends and peak from each formula, the mean from its first cosine term (or the
// area of the shape for the others), computed on 1025 points.
const WindowCase windowCases[] = {
    { Window::rectangular, 1.0, 1.0, 1.0 },
    { Window::hann, 0.0, 1.0, 0.5 },
    { Window::hamming, 0.08, 1.0, 0.54 },
    { Window::cosine, 0.0, 1.0, 2.0 / M_PI },
    { Window::lanczos, 0.0, 1.0, 0.5895 },
    { Window::triangularZeroEnd, 0.0, 1.0, 0.5 },
    { Window::triangularNonZeroEnd, 1.0 / 1025.0, 1.0, 0.5 },
    { Window::gaussian, std::exp (-0.5 / 0.16), 1.0, 0.4 * std::sqrt (M_PI / 2.0) * std::erf (1.0 / (0.4 * M_SQRT2)) },
    { Window::bartlettHann, 0.0, 1.0, 0.5 },
    { Window::blackman, 0.0, 1.0, 0.42 },
    { Window::nuttall, 0.0, 1.0, 0.355768 },
    { Window::blackmanHarris, 0.00006, 1.0, 0.35875 },
    { Window::blackmanNuttall, 0.0003628, 1.0, 0.3635819 },
    { Window::flatTop, -0.000421, 1.0, 0.21557895 },
};
} // namespace

TEST (Windows, EachShapeHasItsKnownEndsPeakMeanAndSymmetry)
{
    constexpr int size = 1025;
    for (const auto& c : windowCases)
    {
        SCOPED_TRACE (Window::names[c.type]);
        Window w (size, c.type);
        const float* t = w.getData();
        EXPECT_NEAR (t[0], c.end, 1e-4);
        EXPECT_NEAR (t[size / 2], c.centre, 1e-3);
        double sum = 0.0;
        for (int n = 0; n < size; ++n)
        {
            EXPECT_NEAR (t[n], t[size - 1 - n], 1e-5) << n;
            sum += t[n];
        }
        EXPECT_NEAR (sum / size, c.mean, 2e-3);
        EXPECT_NEAR (w.getGain(), size / sum, 1e-3);
    }
}

namespace
{
/** Highest side lobe of a window relative to its main lobe, in dB, from a zero-padded transform. */
double highestSideLobeDb (int type)
{
    constexpr int size = 256, padded = 1 << 15;
    juce::dsp::FFT fft (15);
    std::vector<float> data (2 * padded, 0.0f);
    Window w (size, type);
    std::copy (w.getData(), w.getData() + size, data.begin());
    fft.performFrequencyOnlyForwardTransform (data.data());

    // Walk down the main lobe to its first minimum, then take the largest value beyond it.
    int k = 1;
    while (k < padded / 2 && data[(size_t) k + 1] < data[(size_t) k])
        ++k;
    float side = 0.0f;
    for (; k < padded / 2; ++k)
        side = std::max (side, data[(size_t) k]);
    return 20.0 * std::log10 (side / data[0]);
}
} // namespace

TEST (Windows, SideLobesFallToTheirTextbookLevels)
{
    struct
    {
        int type;
        double sideLobeDb;
    } cases[] = { { Window::rectangular, -13.3 }, { Window::hann, -31.5 },           { Window::hamming, -42.7 },
                  { Window::blackman, -58.1 },    { Window::blackmanHarris, -92.0 }, { Window::nuttall, -93.3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (Window::names[c.type]);
        EXPECT_NEAR (highestSideLobeDb (c.type), c.sideLobeDb, 1.5);
    }
}

TEST (FFTEngine, ASineOfAmplitudeAReadsHalfOfItAtItsBinUnderEveryWindow)
{
    drow::FFTEngine engine (10);
    const int N = engine.getFFTSize();
    ASSERT_EQ (engine.getNumMagnitudes(), N / 2 + 1);
    // Bin 64 exactly, so that no window loses level to the bin's edge.
    const auto sine = Signals::sine (64.0 * 44100.0 / N, 44100.0, N, 0.8);

    for (int type = 0; type < Window::numTypes; ++type)
    {
        SCOPED_TRACE (Window::names[type]);
        engine.getWindow().setType (type);
        engine.setUpWindowBuffer();
        engine.performFFT (sine.data());
        engine.findMagnitudes();
        const float* m = engine.getMagnitudes();
        EXPECT_NEAR (m[64], 0.4f, 0.01f);
        EXPECT_EQ (std::max_element (m, m + N / 2) - m, 64);
    }
}

TEST (FifoBuffer, WritesWhatFitsReadsInOrderAndWraps)
{
    drow::FifoBuffer<float> fifo (8);
    const float a[] = { 1, 2, 3, 4, 5, 6 };
    fifo.writeSamples (a, 6);
    float out[8] = {};
    EXPECT_EQ (fifo.readSamples (out, 4), 4);
    EXPECT_EQ (out[3], 4.0f);

    fifo.writeSamples (a, 4); // wraps round the end of the storage
    fifo.clearSamples (4);    // only 2 of these zeros fit
    EXPECT_EQ (fifo.getNumAvailable(), 8);
    EXPECT_EQ (fifo.readSamples (out, 8), 8);
    const float expected[] = { 5, 6, 1, 2, 3, 4, 0, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (out[i], expected[i]) << i;

    fifo.writeSamples (a, 3);
    fifo.setTotalSize (100);
    EXPECT_EQ (fifo.getNumAvailable(), 0);
    EXPECT_EQ (fifo.getCapacity(), 100);
}

TEST (WriterGate, AWriterNeverTouchesStorageAfterCloseReturns)
{
    // The writer fills whichever buffer is current; the owner swaps buffers under a closed gate and
    // then checks that the buffer it took away stays exactly as it was when close() returned.
    drow::WriterGate gate;
    std::vector<int> buffers[2] = { std::vector<int> (64, 0), std::vector<int> (64, 0) };
    std::atomic<std::vector<int>*> current{ &buffers[0] };
    std::atomic<bool> stop{ false };
    std::atomic<long> writes{ 0 }, skipped{ 0 };

    std::thread writer (
        [&]
        {
            int value = 0;
            while (!stop.load())
            {
                if (gate.tryEnter())
                {
                    for (auto& v : *current.load())
                        v = ++value;
                    gate.leave();
                    ++writes;
                }
                else
                    ++skipped;
            }
        });

    int corrupted = 0;
    for (int round = 0; round < 1000; ++round)
    {
        std::vector<int>* taken;
        {
            const drow::WriterGate::ScopedClose closed (gate);
            taken = current.load();
            current.store (taken == &buffers[0] ? &buffers[1] : &buffers[0]);
        }
        const auto snapshot = *taken;
        // The writer gets two whole writes in while the taken buffer is out of use.
        const long before = writes.load();
        while (writes.load() < before + 2)
            std::this_thread::yield();
        // Only the current buffer is written now; the taken one must still hold its snapshot...
        // unless it became current again, which only happens in the next round.
        corrupted += *taken != snapshot ? 1 : 0;
        // Keep the taken buffer out of use for this round by swapping back only next time.
        const drow::WriterGate::ScopedClose closed (gate);
        current.store (taken);
    }
    stop.store (true);
    writer.join();

    EXPECT_EQ (corrupted, 0);
    EXPECT_GT (writes.load(), 0);
}
