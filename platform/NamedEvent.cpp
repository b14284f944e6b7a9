/*
 * Builds an event that processes share by name on a POSIX semaphore. Signals are counted, not
 * merged: two signal() calls let two waits through unless reset() drains them. The object that
 * called create() also removes the name when it closes.
 */
#include "platform/NamedEvent.h"

#include "platform/SharedBlock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform
{
NamedEvent::~NamedEvent() { close(); }

bool NamedEvent::create (const std::string& name)
{
    close();
    systemPath = SharedBlock::systemName (name);
    // The starting count of 0 applies only to a new semaphore; an existing one is opened with its
    // count as it is.
    handle = ::sem_open (systemPath.c_str(), O_CREAT, S_IRUSR | S_IWUSR, 0);
    if (handle == SEM_FAILED)
        handle = nullptr;
    owner = handle != nullptr;
    return owner;
}

bool NamedEvent::open (const std::string& name)
{
    close();
    systemPath = SharedBlock::systemName (name);
    handle = ::sem_open (systemPath.c_str(), 0);
    if (handle == SEM_FAILED)
        handle = nullptr;
    return handle != nullptr;
}

void NamedEvent::signal()
{
    if (handle != nullptr)
        ::sem_post (handle);
}

bool NamedEvent::wait (int timeoutMs)
{
    if (handle == nullptr)
        return false;

    if (timeoutMs < 0)
    {
        while (::sem_wait (handle) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }

    // sem_timedwait takes an absolute time, so a retry after EINTR doesn't lengthen the wait. At
    // 10.7 s, 1500 ms gives 11 s and 1200000000 ns, carried over to 12.2 s.
    timespec deadline{};
    ::clock_gettime (CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long> (timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (::sem_timedwait (handle, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void NamedEvent::reset()
{
    if (handle != nullptr)
        while (::sem_trywait (handle) == 0)
        {
        }
}

void NamedEvent::removeName()
{
    if (owner && !systemPath.empty())
        ::sem_unlink (systemPath.c_str());
    owner = false;
}

void NamedEvent::close()
{
    if (handle != nullptr)
        ::sem_close (handle);
    handle = nullptr;
    // Needs systemPath, so it runs before the path is cleared.
    removeName();
    systemPath.clear();
}
} // namespace Platform
