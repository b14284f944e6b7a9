#pragma once

/** Counts the heap allocations made by the calling thread, so that a test can show that an
    audio-thread entry point allocates nothing. */
namespace AllocationCounter
{
long long onThisThread() noexcept;
}
