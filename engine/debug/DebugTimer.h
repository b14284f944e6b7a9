#pragma once

#include <chrono>

namespace Debug
{
/** A millisecond clock for the round trip's profile. */
class Timer
{
public:
    double getMilliseconds() const noexcept
    {
        using namespace std::chrono;
        return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
    }
};

namespace Time
{
    inline thread_local Timer timer;
}
} // namespace Debug
