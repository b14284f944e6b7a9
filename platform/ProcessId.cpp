#include "platform/ProcessId.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace Platform
{
long currentProcessId() noexcept { return static_cast<long> (::getpid()); }

bool processExists (long id) noexcept
{
    // Signal 0 checks only; a process of another user still exists when the answer is EPERM.
    return id > 0 && (::kill (static_cast<pid_t> (id), 0) == 0 || errno == EPERM);
}
} // namespace Platform
