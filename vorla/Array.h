#pragma once

namespace vorla
{
/** A fixed number of slots of which the first `count` are in use; it never allocates, so the
    render thread may fill it. */
template <typename Item, unsigned capacity>
struct Array
{
    Item items[capacity] = {};
    unsigned count = 0;

    static constexpr unsigned size() noexcept { return capacity; }
    bool full() const noexcept { return count >= capacity; }

    /** Appends the item; returns false, and stores nothing, once every slot is in use. */
    bool add (const Item& item) noexcept
    {
        if (full())
            return false;
        items[count++] = item;
        return true;
    }

    void clear() noexcept { count = 0; }

    Item& operator[] (unsigned i) noexcept { return items[i]; }
    const Item& operator[] (unsigned i) const noexcept { return items[i]; }
    const Item* begin() const noexcept { return items; }
    const Item* end() const noexcept { return items + count; }
};
} // namespace vorla
