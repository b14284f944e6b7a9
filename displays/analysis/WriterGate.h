#pragma once

#include <atomic>

namespace drow
{
/** Keeps a real-time writer out of storage that another thread is about to replace, without the
    writer ever waiting: while the gate is closed the writer skips its write instead.

    Writer (audio thread): if (gate.tryEnter()) { write...; gate.leave(); }
    Owner (message thread): gate.close(); replace the storage; gate.open();

    close() returns only once no write is in progress, so it waits at most for one write to finish. */
class WriterGate
{
public:
    /** Writer. False while the gate is closed: skip this write. */
    bool tryEnter() noexcept
    {
        // A closed gate is left alone: a writer that kept raising its flag only to lower it again
        // could keep a waiting owner spinning for as long as it kept trying.
        if (closed.load())
            return false;
        writing.store (true);
        if (!closed.load())
            return true;
        writing.store (false);
        return false;
    }

    /** Writer, after a successful tryEnter. */
    void leave() noexcept { writing.store (false); }

    /** Owner. Stops new writes and waits for a running one to end. */
    void close() noexcept;

    /** Owner. Lets writes through again. */
    void open() noexcept { closed.store (false); }

    /** Owner: keeps the gate closed for one scope. */
    class ScopedClose
    {
    public:
        explicit ScopedClose (WriterGate& g) noexcept
            : gate (g)
        {
            gate.close();
        }
        ~ScopedClose() { gate.open(); }

    private:
        WriterGate& gate;
    };

private:
    // Sequentially consistent on purpose: each side stores its own flag and then reads the other's,
    // so at least one of them sees the other.
    std::atomic<bool> writing{ false }, closed{ false };
};

} // namespace drow
