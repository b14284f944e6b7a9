#include "tests/plugin/AllocationCounter.h"

#include <cstddef>

// The C library's own allocator, under the names it exports for those that replace it.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
// Plain words with static storage: reading them never allocates, not even on a new thread.
thread_local int counting = 0;
thread_local long allocations = 0;

void note() noexcept
{
    if (counting > 0)
        ++allocations;
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* old, size_t size)
    {
        note();
        return __libc_realloc (old, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) { return memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        void* p = memalign (alignment, size);
        if (p == nullptr)
            return 12; // ENOMEM
        *result = p;
        return 0;
    }

    void free (void* p) { __libc_free (p); }
}

AllocationCounter::AllocationCounter()
    : start (allocations)
{
    ++counting;
}

AllocationCounter::~AllocationCounter() { --counting; }

long AllocationCounter::count() const { return allocations - start; }
