/*
 * Wraps POSIX file calls so that callers get a plain success or failure. Copying and making a
 * private folder also pass the system's reason through refuse(), which reads errno and so has to
 * run before any other call can change it.
 */
#include "platform/FileOperations.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** "cannot <what> <path>: <the system's reason>" for the failure just seen. */
bool refuse (std::string* refusal, const char* what, const char* path)
{
    // Saved first, because building the message allocates memory and may overwrite errno.
    const int code = errno;
    if (refusal != nullptr)
    {
        char reason[256];
        *refusal = std::string ("cannot ") + what + " " + path + ": " + strerror_r (code, reason, sizeof (reason));
    }
    return false;
}
} // namespace

bool FileOperations::copyFile (const char* from, const char* to, std::string* refusal)
{
    const int in = ::open (from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return refuse (refusal, "read", from);

    struct stat info
    {
    };
    if (fstat (in, &info) != 0)
    {
        // Reported before the close, which could replace the errno that explains the failure.
        refuse (refusal, "read", from);
        ::close (in);
        return false;
    }

    // The mode applies only when the file is new, and the process's umask still takes bits away:
    // 0775 under umask 022 gives 0755. An existing file is emptied and keeps its own mode.
    const int out = ::open (to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0)
    {
        refuse (refusal, "create", to);
        ::close (in);
        return false;
    }

    bool ok = true;
    char chunk[65536];
    for (;;)
    {
        const auto got = ::read (in, chunk, sizeof (chunk));
        if (got == 0)
            break;
        if (got < 0)
        {
            ok = refuse (refusal, "read", from);
            break;
        }
        // A write may take less than it was given: of 65536 bytes read, 4096 may go out first, and
        // the next round then starts at chunk + 4096.
        for (ssize_t done = 0; done < got;)
        {
            const auto put = ::write (out, chunk + done, (size_t) (got - done));
            if (put <= 0)
            {
                ok = refuse (refusal, "write", to);
                break;
            }
            done += put;
        }
        if (!ok)
            break;
    }

    ::close (in);
    // Some file systems report a failed write only on close, so the copy counts as done only after
    // this. An earlier failure keeps its own message.
    if (::close (out) != 0 && ok)
        ok = refuse (refusal, "write", to);
    if (!ok)
        ::unlink (to); // half a library must never be found under a library's name
    return ok;
}

std::string FileOperations::makePrivateFolder (std::string& refusal)
{
    const char* temporary = std::getenv ("TMPDIR");
    const std::string base = (temporary != nullptr && *temporary != 0) ? temporary : "/tmp";
    // mkdtemp makes a new folder that only its owner may enter, under a name nobody could foresee.
    auto folder = base + "/vemo-XXXXXX";
    // Replaces the six X's in place, so folder holds the real path afterwards.
    if (::mkdtemp (folder.data()) == nullptr)
    {
        refuse (&refusal, "create a private folder in", base.c_str());
        return {};
    }
    return folder;
}

bool FileOperations::removeFolder (const char* path) noexcept { return ::rmdir (path) == 0; }

bool FileOperations::removeFile (const char* path) noexcept { return std::remove (path) == 0; }

bool FileOperations::exists (const char* path) noexcept
{
    struct stat info
    {
    };
    return ::stat (path, &info) == 0;
}

bool FileOperations::listFolder (const char* path, std::vector<std::string>& names)
{
    DIR* folder = opendir (path);
    if (folder == nullptr)
        return false;
    while (auto* entry = readdir (folder))
        names.emplace_back (entry->d_name);
    closedir (folder);
    return true;
}
