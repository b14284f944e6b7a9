/*
 * Copies the arguments in their order without the unwanted ones, then appends flags chosen by
 * looking at the original list.
 */
#include "platform/Toolchain.h"

namespace Platform
{
juce::StringArray toolchainArguments (const juce::StringArray& in)
{
    juce::StringArray out;
    for (int i = 0; i < in.size(); ++i)
    {
        const auto& a = in[i];
        if (a == "-arch")
        {
            // With "-arch arm64 -O2" this passes over arm64 and the loop goes on at -O2; a
            // trailing -arch simply ends it.
            ++i; // and the architecture that follows: one native build
            continue;
        }
        if (a == "-gcodeview" || a == "-Wl" || a == "-dll")
            continue;
        out.add (a);
    }
    out.add ("-fPIC");
    if (in.contains ("-shared"))
    {
        out.add ("-Wl,-Bsymbolic");
        out.add ("-Wl,-z,defs");
    }
    if (in.contains ("-D_DEBUG"))
        out.add ("-fstandalone-debug");
    return out;
}
} // namespace Platform
