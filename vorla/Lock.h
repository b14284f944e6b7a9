#pragma once

namespace vorla
{
/** A tiny lock for text that the render thread writes and another reader copies.

    It needs no library header, so a mini plugin that includes it still compiles in a blink, and
    its whole state is one zeroed int, so a static of this type is ready before any constructor
    runs. Holders keep it only for a short copy, never across a call that may block. */
class Lock
{
public:
    /** Any thread. Spins until the lock is free. */
    void lock() noexcept
    {
        while (__atomic_exchange_n (&state, 1, __ATOMIC_ACQUIRE) != 0)
            while (__atomic_load_n (&state, __ATOMIC_RELAXED) != 0)
            {
            }
    }

    /** Any thread. Returns false at once when another thread holds the lock. */
    bool try_lock() noexcept { return __atomic_exchange_n (&state, 1, __ATOMIC_ACQUIRE) == 0; }

    void unlock() noexcept { __atomic_store_n (&state, 0, __ATOMIC_RELEASE); }

    /** Takes the lock for the lifetime of the guard. */
    class Scoped
    {
    public:
        explicit Scoped (Lock& l) noexcept
            : lock (l)
        {
            lock.lock();
        }
        ~Scoped() { lock.unlock(); }
        Scoped (const Scoped&) = delete;
        Scoped& operator= (const Scoped&) = delete;

    private:
        Lock& lock;
    };

private:
    int state = 0;
};
} // namespace vorla
