#pragma once

#include <cwchar>

namespace Debug
{
/** printf-style formatting into a per-thread buffer of 256 elements, cutting longer text short.
    The text stays valid until the same thread formats again. */
const char* String (const char* format, ...);
const wchar_t* String (const wchar_t* format, ...);
} // namespace Debug
