#include "platform/FileOperations.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileOperations::copyFile (const char* from, const char* to) noexcept
{
    const int in = ::open (from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;

    struct stat info
    {
    };
    if (fstat (in, &info) != 0)
    {
        ::close (in);
        return false;
    }

    const int out = ::open (to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0)
    {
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
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < got;)
        {
            const auto put = ::write (out, chunk + done, (size_t) (got - done));
            if (put <= 0)
            {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok)
            break;
    }

    ::close (in);
    return ::close (out) == 0 && ok;
}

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
