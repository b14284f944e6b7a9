#include "studio/plot/GraphHandOver.h"

#include <algorithm>

namespace Code
{
GraphHandOver::GraphHandOver()
{
    for (auto& slot : slots)
        slot = std::make_unique<vorla::Graph>();
}

void GraphHandOver::publish (const vorla::Graph& source) noexcept
{
    auto& target = *slots[back];
    target.axes = source.axes;
    for (int i = 0; i < vorla::Graph::numSeries; ++i)
    {
        const auto& from = source.data[i];
        auto& to = target.data[i];
        const unsigned count = std::min (from.count, from.size());
        to.in = from.in;
        std::copy (from.items, from.items + count, to.items);
        to.count = count;
    }
    target.dirty = source.dirty;
    target.updated = source.updated;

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
