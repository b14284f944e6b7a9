#pragma once

#include <string>

/** Opening shared libraries by path, with immediate binding and symbols kept local, so that two
    mini plugins never see each other's globals. Caller's thread. */
class DynamicLibrary
{
public:
    /** Null when the file cannot be opened; lastError() then says why. */
    static void* open (const char* path) noexcept;

    /** Null when the library exports no such name. */
    static void* symbol (void* handle, const char* name) noexcept;

    /** False when the loader refused to close the library. */
    static bool close (void* handle) noexcept;

    /** The loader's text for the last failure on this thread, or an empty text. */
    static std::string lastError();
};
