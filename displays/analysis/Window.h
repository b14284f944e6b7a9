#pragma once

#include <juce_core/juce_core.h>

namespace drow
{
/** A table of FFT window coefficients of one of fourteen shapes, and the gain that undoes the
    shape's loss of level (1 / its mean), so that a full-scale sine reads the same under every window.
    Message thread only. */
class Window
{
public:
    /** The shapes in the order the displays' menus list them. */
    enum Type
    {
        rectangular = 0,
        hann,
        hamming,
        cosine,
        lanczos,
        triangularZeroEnd,
        triangularNonZeroEnd,
        gaussian,
        bartlettHann,
        blackman,
        nuttall,
        blackmanHarris,
        blackmanNuttall,
        flatTop,
        numTypes
    };

    /** The menu names, indexed by Type. */
    static const char* const names[numTypes];

    explicit Window (int size = 0, int type = hann);

    /** Recomputes the table for a new size; keeps the type. */
    void setSize (int size);
    void setType (int type);
    int getType() const noexcept { return type; }
    int getSize() const noexcept { return size; }

    /** Multiplies numSamples (at most the size) samples by the table in place. */
    void apply (float* samples, int numSamples) const noexcept;

    const float* getData() const noexcept { return table.getData(); }

    /** 1 / the mean of the coefficients. */
    float getGain() const noexcept { return gain; }

    /** One coefficient, n = 0 ... size - 1. */
    static double value (int type, int n, int size) noexcept;

private:
    void compute();

    int size = 0, type = hann;
    float gain = 1.0f;
    juce::HeapBlock<float> table;
};
} // namespace drow
