#pragma once

#include <cstddef>
#include <string>

namespace Platform
{
/** A named block of memory shared between processes of this user only (mode 0600, and the user's
    id in the name). The creator removes the name when it closes; removeName lets it do so as soon
    as the peer has opened the block, so that nothing is left behind even if a process is killed. */
class SharedBlock
{
public:
    SharedBlock() = default;
    ~SharedBlock();

    /** Creates the block, or opens it when it exists, sized to at least bytes, and maps it. */
    bool create (const std::string& name, size_t bytes);

    /** Opens an existing block and maps bytes of it. */
    bool open (const std::string& name, size_t bytes);

    void close();
    void removeName();

    void* data() const noexcept { return address; }
    size_t size() const noexcept { return length; }

    /** The operating system's name for a block or event of this name. */
    static std::string systemName (const std::string& name);

    /** The base name made unique to this process and call, so that two sessions running at once,
        in one host or in two, never open each other's block. */
    static std::string uniqueName (const std::string& base);

private:
    bool map (int fd, size_t bytes);

    void* address = nullptr;
    size_t length = 0;
    std::string systemPath;
    bool owner = false;

    SharedBlock (const SharedBlock&) = delete;
    SharedBlock& operator= (const SharedBlock&) = delete;
};
} // namespace Platform
