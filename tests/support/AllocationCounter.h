#pragma once

/** Counts the heap allocations that the calling thread makes. Every allocation in the test process
    passes here, whatever library makes it (a loaded bundle's included) and whatever form it takes:
    malloc and its kin, and every form of new (plain, array, nothrow, aligned), which all reach the
    C allocator. A program that links this counts; one that does not, doesn't.

    Under a sanitizer, which owns the C allocator, the count comes from the sanitizer's own hooks
    instead, so the same tests run there too. */
class AllocationCounter
{
public:
    /** Starts counting from now, on the calling thread. */
    AllocationCounter() noexcept;

    /** Allocations made by the calling thread since the counter was made. Call it on that thread. */
    long count() const noexcept;

    /** Allocations made by the calling thread since it started. Never allocates. */
    static long onThisThread() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    long start;
};
