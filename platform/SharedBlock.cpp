/*
 * Maps POSIX shared memory into this process. create and open first let go of any earlier block,
 * then check the object's owner and size and pass the descriptor to map, which closes it whether
 * or not the mapping succeeds. close undoes all of this and may be called repeatedly.
 */
#include "platform/SharedBlock.h"

#include <atomic>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
SharedBlock::~SharedBlock() { close(); }

std::string SharedBlock::systemName (const std::string& name)
{
    // For user id 1000, the name "a" becomes "/a.1000".
    return "/" + name + "." + std::to_string (static_cast<unsigned long> (::getuid()));
}

std::string SharedBlock::uniqueName (const std::string& base)
{
    static std::atomic<unsigned> sequence{ 0 };
    // The increment is atomic, so threads calling at once get different numbers: in process 4242
    // the first call with "a" gives "a.4242.1".
    return base + "." + std::to_string (static_cast<long> (::getpid())) + "." + std::to_string (++sequence);
}

bool SharedBlock::map (int fd, size_t bytes)
{
    // A mapping outlives its descriptor, so the descriptor can be closed right away.
    void* mapped = ::mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close (fd);
    if (mapped == MAP_FAILED)
        return false;
    address = mapped;
    length = bytes;
    return true;
}

bool SharedBlock::create (const std::string& name, size_t bytes)
{
    close();
    systemPath = systemName (name);
    const int fd = ::shm_open (systemPath.c_str(), O_RDWR | O_CREAT, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;

    struct stat info
    {
    };
    // The object only ever grows: a new one has size 0 and is extended, while a larger existing
    // one keeps its size, since cutting it would pull pages from under a peer's mapping.
    if (::fstat (fd, &info) != 0 || info.st_uid != ::getuid()
        || (static_cast<size_t> (info.st_size) < bytes && ::ftruncate (fd, static_cast<off_t> (bytes)) != 0))
    {
        ::close (fd);
        return false;
    }
    // Set before mapping, so that close still removes the name when map fails.
    owner = true;
    return map (fd, bytes);
}

bool SharedBlock::open (const std::string& name, size_t bytes)
{
    close();
    systemPath = systemName (name);
    const int fd = ::shm_open (systemPath.c_str(), O_RDWR, 0);
    if (fd < 0)
        return false;

    struct stat info
    {
    };
    // A block that is too small is refused, because touching mapped pages beyond its end raises
    // SIGBUS.
    if (::fstat (fd, &info) != 0 || info.st_uid != ::getuid() || static_cast<size_t> (info.st_size) < bytes)
    {
        ::close (fd);
        return false;
    }
    return map (fd, bytes);
}

void SharedBlock::removeName()
{
    if (owner && !systemPath.empty())
        ::shm_unlink (systemPath.c_str());
    owner = false;
}

void SharedBlock::close()
{
    if (address != nullptr)
        ::munmap (address, length);
    address = nullptr;
    length = 0;
    // Needs systemPath, which is therefore cleared afterwards.
    removeName();
    systemPath.clear();
}
} // namespace Platform
