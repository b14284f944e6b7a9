#include "studio/plot/DebugString.h"

#include <cstdarg>
#include <cstdio>

namespace Debug
{
const char* String (const char* format, ...)
{
    thread_local char buffer[256];
    va_list args;
    va_start (args, format);
    if (std::vsnprintf (buffer, sizeof (buffer), format, args) < 0)
        buffer[0] = 0;
    va_end (args);
    return buffer;
}

const wchar_t* String (const wchar_t* format, ...)
{
    thread_local wchar_t buffer[256];
    va_list args;
    va_start (args, format);
    // A wide text that does not fit is an error here; keep what fitted, terminated.
    if (std::vswprintf (buffer, 256, format, args) < 0)
        buffer[255] = 0;
    va_end (args);
    return buffer;
}
} // namespace Debug
