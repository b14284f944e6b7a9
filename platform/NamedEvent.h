#pragma once

#include <semaphore.h>
#include <string>

namespace Platform
{
/** A named event that two processes of this user signal and wait on. A signal wakes one wait;
    signals that nobody waited for are kept until reset. */
class NamedEvent
{
public:
    NamedEvent() = default;
    ~NamedEvent();

    /** Creates the event, or opens it when it exists. The creator removes the name on close. */
    bool create (const std::string& name);

    /** Opens an event that another process created. */
    bool open (const std::string& name);

    void signal();

    /** True when the event was signalled within timeoutMs (negative: wait for ever). */
    bool wait (int timeoutMs);

    /** Forgets signals that nobody waited for. */
    void reset();

    void close();
    void removeName();

    bool isOpen() const noexcept { return handle != nullptr; }

private:
    sem_t* handle = nullptr;
    std::string systemPath;
    bool owner = false;

    NamedEvent (const NamedEvent&) = delete;
    NamedEvent& operator= (const NamedEvent&) = delete;
};
} // namespace Platform
