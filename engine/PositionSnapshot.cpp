#include "engine/PositionSnapshot.h"

#include <cstring>

namespace
{
static_assert (std::is_trivially_copyable_v<juce::AudioPlayHead::PositionInfo>);

// Byte copies through relaxed atomics, so that a copy the writer overlaps is no data race; the
// sequence tells the reader to throw such a copy away.
void copyWords (void* to, const void* from, size_t size) noexcept
{
    auto* out = static_cast<unsigned char*> (to);
    auto* in = static_cast<const unsigned char*> (from);
    for (size_t i = 0; i < size; ++i)
        __atomic_store_n (out + i, __atomic_load_n (in + i, __ATOMIC_RELAXED), __ATOMIC_RELAXED);
}
} // namespace

void PositionSnapshot::write (const juce::AudioPlayHead::PositionInfo& info) noexcept
{
    const auto s = sequence.load (std::memory_order_relaxed);
    sequence.store (s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    copyWords (&position, &info, sizeof (position));
    sequence.store (s + 2, std::memory_order_release);
}

juce::AudioPlayHead::PositionInfo PositionSnapshot::read() const noexcept
{
    juce::AudioPlayHead::PositionInfo copy;
    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1) != 0)
            continue;
        copyWords (&copy, &position, sizeof (copy));
        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) == before)
            return copy;
    }
}
