/*
 * Replaces the global new and delete so that a thread's allocations are tallied while a counter
 * lives on it; other threads' allocations do not show.
 */
#include "tests/examples/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local long allocations = 0;
// A depth, not a flag, so an inner counter's end leaves an outer one counting.
thread_local int counting = 0;

void* allocate (std::size_t size)
{
    if (counting > 0)
        ++allocations;
    // malloc may return null for zero bytes, which would look like a failure here.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

AllocationCounter::AllocationCounter()
    : start (allocations)
{
    ++counting;
}

AllocationCounter::~AllocationCounter() { --counting; }

long AllocationCounter::count() const { return allocations - start; }
