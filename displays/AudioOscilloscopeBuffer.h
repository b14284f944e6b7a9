#pragma once

#include "displays/AudioOscilloscope.h"

namespace drow
{
/** A ring of min/max columns: every samplesPerColumn samples fold into one column. A ring of N
    columns holds the newest N; the write index is also the oldest column. Used under the
    oscilloscope's lock. */
class AudioOscilloscope::Buffer
{
public:
    struct Column
    {
        float minimum, maximum, mean;
        int count;
    };

    /** Folds one sample in; nothing while the ring has no columns. */
    void addSample (float sample) noexcept;
    void addSamples (const float* samples, int numSamples) noexcept;

    /** Reallocates and zeroes the columns when the size changes. */
    void setSize (int newSize);

    /** Zeroes every column and restarts the column being filled. */
    void clear() noexcept;

    int getSize() const noexcept { return size; }
    const Column& operator[] (int index) const noexcept { return columns[index]; }

    int writeIndex = 0, readIndex = 0;
    int samplesPerColumn = 10;
    bool hasData = false;

    /** The last drawn column's top and bottom, so that the next build joins onto it. */
    int previousTop = 0, previousBottom = 0;

private:
    void restartColumn() noexcept;

    juce::HeapBlock<Column> columns;
    float runningMinimum = std::numeric_limits<float>::max(), runningMaximum = -std::numeric_limits<float>::max();
    int runningCount = 0;
    int size = 0;
};
} // namespace drow
