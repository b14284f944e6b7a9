#pragma once

namespace Platform
{
/** This process's id. */
long currentProcessId() noexcept;

/** Whether a process of that id still exists. A plain query of the kernel that never waits, so
    any thread may ask, the audio thread included. */
bool processExists (long id) noexcept;
} // namespace Platform
