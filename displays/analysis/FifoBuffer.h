#pragma once

#include <juce_core/juce_core.h>

namespace drow
{
/** A single-reader, single-writer sample FIFO. One thread writes, one other thread reads, neither
    takes a lock; a write that does not fit is cut short rather than waiting. Resizing is neither
    side's business while the other runs (see SpectralAnalysis for how the displays keep it apart). */
template <typename Type>
class FifoBuffer
{
public:
    explicit FifoBuffer (int capacity)
        : fifo (juce::jmax (1, capacity) + 1)
    {
        storage.calloc ((size_t) fifo.getTotalSize());
    }

    /** Writer. Writes what fits and drops the rest. */
    void writeSamples (const Type* samples, int numSamples) noexcept
    {
        const auto scope = fifo.write (juce::jmax (0, numSamples));
        if (scope.blockSize1 > 0)
            std::copy (samples, samples + scope.blockSize1, storage + scope.startIndex1);
        if (scope.blockSize2 > 0)
            std::copy (samples + scope.blockSize1, samples + scope.blockSize1 + scope.blockSize2,
                       storage + scope.startIndex2);
    }

    /** Writer. Writes that many zeros, as far as they fit. */
    void clearSamples (int numSamples) noexcept
    {
        const auto scope = fifo.write (juce::jmax (0, numSamples));
        std::fill (storage + scope.startIndex1, storage + scope.startIndex1 + scope.blockSize1, Type());
        std::fill (storage + scope.startIndex2, storage + scope.startIndex2 + scope.blockSize2, Type());
    }

    /** Reader. Reads up to numSamples; returns how many were read. */
    int readSamples (Type* destination, int numSamples) noexcept
    {
        const auto scope = fifo.read (juce::jmax (0, numSamples));
        std::copy (storage + scope.startIndex1, storage + scope.startIndex1 + scope.blockSize1, destination);
        std::copy (storage + scope.startIndex2, storage + scope.startIndex2 + scope.blockSize2,
                   destination + scope.blockSize1);
        return scope.blockSize1 + scope.blockSize2;
    }

    int getNumAvailable() const noexcept { return fifo.getNumReady(); }
    int getNumFree() const noexcept { return fifo.getFreeSpace(); }

    /** The number of samples the FIFO can hold at once. */
    int getCapacity() const noexcept { return fifo.getTotalSize() - 1; }

    /** Neither side may run: new, zeroed storage of that capacity, empty. */
    void setTotalSize (int capacity)
    {
        fifo.setTotalSize (juce::jmax (1, capacity) + 1);
        storage.calloc ((size_t) fifo.getTotalSize());
    }

    /** Neither side may run: empties the FIFO. */
    void reset() noexcept { fifo.reset(); }

private:
    juce::AbstractFifo fifo;
    juce::HeapBlock<Type> storage;
};
} // namespace drow
