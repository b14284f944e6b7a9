#pragma once

#include <string>
#include <vector>

/** The few file operations the mini-plugin loader needs, on plain paths. Caller's thread. */
class FileOperations
{
public:
    /** Copies a file with its permission bits; false when anything failed. */
    static bool copyFile (const char* from, const char* to) noexcept;

    /** Deletes a file; false when it could not. */
    static bool removeFile (const char* path) noexcept;

    static bool exists (const char* path) noexcept;

    /** The entry names of a folder in the order the system yields them ("." and ".." included);
        false when the folder cannot be opened. */
    static bool listFolder (const char* path, std::vector<std::string>& names);
};
