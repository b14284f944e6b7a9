// The counter that the audio-thread tests rely on: it must see every way of allocating, or a test
// that finds no allocation proves nothing.
#include "tests/support/AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <thread>

namespace
{
// Where each allocation goes, so that the compiler cannot leave it out.
void* volatile kept = nullptr;

// An alignment of 64 is above what plain operator new promises on common platforms, so new on this
// type picks the overloads that take std::align_val_t. With a smaller alignment the four aligned
// rows below would only repeat the plain ones.
struct alignas (64) Wide
{
    char bytes[64];
};

struct Form
{
    const char* name;
    void (*allocateAndFree)();
};

// Each row must allocate exactly once, as both tests below count on it. The block is freed within
// the row, which leaves the count alone because free does not call note().
const Form forms[] = {
    { "new", [] { delete static_cast<int*> (kept = new int (1)); } },
    { "new[]", [] { delete[] static_cast<int*> (kept = new int[3]); } },
    { "nothrow new", [] { delete static_cast<int*> (kept = new (std::nothrow) int (1)); } },
    { "nothrow new[]", [] { delete[] static_cast<int*> (kept = new (std::nothrow) int[3]); } },
    { "aligned new", [] { delete static_cast<Wide*> (kept = new Wide()); } },
    { "aligned new[]", [] { delete[] static_cast<Wide*> (kept = new Wide[2]); } },
    { "aligned nothrow new", [] { delete static_cast<Wide*> (kept = new (std::nothrow) Wide()); } },
    { "aligned nothrow new[]", [] { delete[] static_cast<Wide*> (kept = new (std::nothrow) Wide[2]); } },
    { "malloc", [] { std::free (kept = std::malloc (16)); } },
    { "calloc", [] { std::free (kept = std::calloc (4, 4)); } },
    { "aligned_alloc", [] { std::free (kept = std::aligned_alloc (64, 128)); } },
    { "posix_memalign",
      []
      {
          void* p = nullptr;
          if (posix_memalign (&p, 64, 128) == 0)
              std::free (kept = p);
      } },
};

TEST (AllocationCounterTest, CountsEveryFormOfAllocationOnce)
{
    for (const auto& form : forms)
    {
        const AllocationCounter counter;
        form.allocateAndFree();
        // Exactly 1 catches a doubled count as well as a missed one: aligned_alloc and
        // posix_memalign both go through memalign, and only that inner call may count.
        EXPECT_EQ (counter.count(), 1) << form.name;
    }
    // realloc is an allocation too, also when it only grows a block.
    void* p = std::malloc (8);
    {
        const AllocationCounter counter;
        p = std::realloc (p, 4096);
        EXPECT_EQ (counter.count(), 1);
    }
    std::free (p);
}

TEST (AllocationCounterTest, CountsOnlyTheCallingThread)
{
    // 0 while the main thread sets up, 1 once its counter is alive, 2 when the other thread has
    // finished allocating.
    std::atomic<int> stage{ 0 };
    std::thread other (
        [&]
        {
            // Without this wait the allocations could come before the main thread's counter
            // exists, and its zero would prove nothing.
            while (stage < 1)
                std::this_thread::yield();
            const AllocationCounter own;
            // The 12 forms are taken in turn: 83 full rounds make 996 allocations, and the first
            // four forms make the rest.
            for (int k = 0; k < 1000; ++k)
                forms[(size_t) k % std::size (forms)].allocateAndFree();
            EXPECT_EQ (own.count(), 1000);
            stage = 2;
        });
    {
        // This thread only waits meanwhile, and waiting allocates nothing.
        const AllocationCounter counter;
        stage = 1;
        while (stage < 2)
            std::this_thread::yield();
        // A count shared by all threads would show the other thread's 1000 here.
        EXPECT_EQ (counter.count(), 0);
    }
    other.join();
}

TEST (AllocationCounterTest, SeesAnAllocationInsideALoadedLibrary)
{
    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (juce::File (VEMO_FIXTURES_DIR).getChildFile ("Effect.dylib").getFullPathName()));
    auto create = reinterpret_cast<void* (*) (float)> (library.getFunction ("effectCreate"));
    auto destroy = reinterpret_cast<void (*) (void*)> (library.getFunction ("effectDestroy"));
    ASSERT_NE (create, nullptr);

    void* object = nullptr;
    {
        // Opening the library and looking up its functions may allocate, so the counter starts
        // after both.
        const AllocationCounter counter;
        object = create (48000.0f);
        EXPECT_EQ (counter.count(), 1);
    }
    // This must run while the library is still open, since the code of destroy lies inside it.
    destroy (object);
}
} // namespace
