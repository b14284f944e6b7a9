#pragma once

/** Counts the heap allocations that the calling thread makes while a counter is alive. The test
    program replaces the C allocator, so every allocation in the process passes here, the plug-in's
    included, whatever library it comes from. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    /** Allocations made by this thread since the counter was made. */
    long count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    long start;
};
