/*
 * The three slot indices circulate by atomic exchange, so each slot has one user at a time.
 */
#include "studio/plot/GraphHandOver.h"

#include "engine/DebugRecords.h"

namespace Code
{
GraphHandOver::GraphHandOver()
{
    for (auto& slot : slots)
        slot = std::make_unique<vorla::Graph>();
}

void GraphHandOver::publish (const vorla::Graph& source) noexcept
{
    DebugRecords::copy (source, *slots[back]);
    // The copy must be complete before this swap, whose release lets the reader's acquire see it.
    back = middle.exchange (back | fresh, std::memory_order_acq_rel) & indexMask;
}

bool GraphHandOver::fetch() noexcept
{
    if ((middle.load (std::memory_order_acquire) & fresh) == 0)
        return false;
    front = middle.exchange (front, std::memory_order_acq_rel) & indexMask;
    return true;
}
} // namespace Code
