#pragma once

#include <cstdint>
#include <initializer_list>

namespace Debug
{
/** Where one thread's round trips spend their time, by named section. Cheap enough for the
    audio thread: no allocation, one clock read per mark. */
class Profiler
{
public:
    static constexpr int maxSections = 16;

    struct Section
    {
        char name[33];
        double total;
        double marks;
    };

    /** Starts a fresh table when the block size or sample rate changed. */
    void set (std::initializer_list<const char*> names, double blockSize, double sampleRate) noexcept;

    /** Adds the time since the last mark to the section. */
    Profiler& operator>> (int section) noexcept;

    int64_t count = 0;
    Section sections[maxSections]{};
    double lastMark = 0;
    double blockSize = 0;
    double sampleRate = 0;
};

static_assert (sizeof (Profiler::Section) == 56, "profile section");
static_assert (sizeof (Profiler) == 928, "profile table");

/** The sections of one debug round trip, in table order. */
enum RoundTripSection : int
{
    copyIn,
    signalRequest,
    waitReply,
    resetReply,
    copyOut,
    other
};

namespace Profile
{
    /** This thread's round-trip profile. */
    Profiler& current() noexcept;
} // namespace Profile
} // namespace Debug
