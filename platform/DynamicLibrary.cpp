/*
 * Wraps the dlopen family and keeps the loader's message per thread. A failure stores its text
 * through remember(); a success leaves the earlier text in place, so lastError() tells something
 * new only right after a failed call.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace
{
thread_local std::string lastFailure;

void remember()
{
    const char* text = dlerror();
    lastFailure = text != nullptr ? text : "";
}
} // namespace

void* DynamicLibrary::open (const char* path) noexcept
{
    // Drops a message left by earlier loader calls, so that remember() reads this call's own.
    dlerror();
    void* handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        remember();
    return handle;
}

void* DynamicLibrary::symbol (void* handle, const char* name) noexcept
{
    if (handle == nullptr)
        return nullptr;
    dlerror();
    void* found = dlsym (handle, name);
    if (found == nullptr)
        remember();
    return found;
}

bool DynamicLibrary::close (void* handle) noexcept
{
    if (handle == nullptr)
        return true;
    dlerror();
    if (dlclose (handle) == 0)
        return true;
    remember();
    return false;
}

std::string DynamicLibrary::lastError() { return lastFailure; }
