#include "tests/support/AllocationCounter.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define VEMO_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define VEMO_SANITIZER_OWNS_MALLOC 1
    #endif
#endif

namespace
{
// A plain word in the program's own static thread storage: touching it never allocates, not even
// on a thread's first allocation.
__attribute__ ((tls_model ("initial-exec"))) thread_local long allocations = 0;

void note() noexcept { ++allocations; }
} // namespace

#ifdef VEMO_SANITIZER_OWNS_MALLOC

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
// The sanitizer takes the pair or neither.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks ([] (const volatile void*, size_t) { note(); },
                                                                      [] (const volatile void*) {});
} // namespace

#else

// The C library's own allocator, under the names it exports for those that replace it.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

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
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        void* p = memalign (alignment, size);
        if (p == nullptr)
            return 12; // ENOMEM
        *result = p;
        return 0;
    }

    void free (void* p) { __libc_free (p); }
}

#endif

AllocationCounter::AllocationCounter() noexcept
    : start (allocations)
{
}

long AllocationCounter::count() const noexcept { return allocations - start; }

long AllocationCounter::onThisThread() noexcept { return allocations; }
