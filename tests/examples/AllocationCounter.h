#pragma once

/** Counts the heap allocations made on the calling thread while one of these exists. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    long count() const;

private:
    long start;
};
