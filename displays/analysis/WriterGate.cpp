/*
 * Raises the closed flag first, then yields until a running write ends.
 */
#include "displays/analysis/WriterGate.h"

#include <thread>

namespace drow
{
void WriterGate::close() noexcept
{
    closed.store (true);
    while (writing.load())
        std::this_thread::yield();
}
} // namespace drow
