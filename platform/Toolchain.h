#pragma once

#include <juce_core/juce_core.h>

/** What this machine's clang++ needs of a mini plugin's compile and link arguments.

    The studio's command lines are those of a universal macOS build. Here the same clang++ makes an
    ELF shared library, which needs a few words more and understands a few words less. */
namespace Platform
{
/** Any thread. Drops the arguments this toolchain has no use for or that would do harm here (the
    architecture pairs, which only warn; -gcodeview, which would remove every bit of debug
    information; the bare -Wl and -dll, which mean nothing to this linker) and adds what a
    loadable library needs: position-independent code always; for a link (-shared) its own
    symbols first, so that a user's global named like a C library function cannot bind there,
    and a failed link for an undefined symbol instead of a failed load; for a debug build
    (-D_DEBUG) full type information, so the debugger can show the library's own types. */
juce::StringArray toolchainArguments (const juce::StringArray& arguments);
} // namespace Platform
