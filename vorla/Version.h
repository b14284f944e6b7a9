#pragma once

namespace vorla
{
/** The version of a mini plugin's library, as the host reads it from "getVersion". */
struct Version
{
    int major, minor, patch, debug;

    /** The word the host reads: patch in bits 0-7, minor in 8-15, major in 16-23, bit 24 set
        for a debug build. */
    constexpr int word() const noexcept
    {
        return (patch & 255) | (minor & 255) << 8 | (major & 255) << 16 | (debug & 1) << 24;
    }
};
} // namespace vorla
