#pragma once

namespace Code
{
/** The optimisation levels a release build can use, by the index the project model keeps (0 to 5):
    the compiler's level letter, and how the "Settings" page names and explains each. */
namespace Optimisation
{
    constexpr int count = 6;

    /** Follows "-O" on a release build's command line. */
    constexpr const char* Flag[count] = { "0", "1", "2", "3", "s", "z" };

    constexpr const char* Caption[count] = { "None", "Minimal", "Balanced", "Full", "Small", "Smaller" };

    constexpr const char* Annotation[count] = {
        "(-O0, safest, most debuggable)", "(-O1)", "(-O2)", "(-O3; fast, least debuggable)", "(-Os; lower file size)",
        "(-Oz; lowest file size)"
    };
} // namespace Optimisation
} // namespace Code
