#include "studio/build/ToolchainArguments.h"

namespace Code
{
juce::StringArray toolchainArguments (const juce::StringArray& in)
{
    juce::StringArray out;
    for (int i = 0; i < in.size(); ++i)
    {
        const auto& a = in[i];
        if (a == "-arch")
        {
            ++i; // and its architecture: one native build
            continue;
        }
        // -gcodeview would drop all DWARF; a bare -Wl and -dll mean nothing to this linker.
        if (a == "-gcodeview" || a == "-Wl" || a == "-dll")
            continue;
        out.add (a);
    }
    out.add ("-fPIC");
    if (in.contains ("-shared"))
    {
        // The mini plugin's own globals win over the host's and libc's (a global named `step`
        // would otherwise bind elsewhere), and a missing symbol fails the link, not the load.
        out.add ("-Wl,-Bsymbolic");
        out.add ("-Wl,-z,defs");
    }
    if (in.contains ("-D_DEBUG"))
        out.add ("-fstandalone-debug");
    return out;
}
} // namespace Code
