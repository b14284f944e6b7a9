#pragma once

#include <string>
#include <vector>

/** The few file operations the mini-plugin loader needs, on plain paths. Caller's thread. */
class FileOperations
{
public:
    /** Copies a file with its permission bits; false when anything failed. Then a copy begun is
        removed again and, when `refusal` is given, it receives what was refused and why
        ("cannot create /a/b: Permission denied"). */
    static bool copyFile (const char* from, const char* to, std::string* refusal = nullptr);

    /** Makes a fresh folder in the temporary folder (TMPDIR, else /tmp) that only this user may
        enter, and returns its path; empty, with the reason in `refusal`, when none can be made. */
    static std::string makePrivateFolder (std::string& refusal);

    /** Deletes an empty folder; false when it could not. */
    static bool removeFolder (const char* path) noexcept;

    /** Deletes a file; false when it could not. */
    static bool removeFile (const char* path) noexcept;

    static bool exists (const char* path) noexcept;

    /** The entry names of a folder in the order the system yields them ("." and ".." included);
        false when the folder cannot be opened. */
    static bool listFolder (const char* path, std::vector<std::string>& names);
};
