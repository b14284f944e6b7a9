#pragma once

#include "platform/NamedEvent.h"

#include <string>

namespace Debug
{
/** One of the two named events of the debug round trip: the plug-in signals a request, the
    debug host answers with a reply. */
class Event
{
public:
    Event() = default;
    virtual ~Event() { close(); }

    bool create (const std::string& name) { return event.create (name); }
    bool isOpen() const noexcept { return event.isOpen(); }

    /** Any thread. */
    void signal()
    {
        if (event.isOpen())
            event.signal();
    }

    /** True when the event was signalled within timeoutMs (negative: no limit). */
    bool wait (int timeoutMs) { return event.isOpen() && event.wait (timeoutMs); }

    void reset()
    {
        if (event.isOpen())
            event.reset();
    }

    void close() { event.close(); }

    /** The event stays open for those that have it; nobody else can open it any more. */
    void removeName() { event.removeName(); }

private:
    Platform::NamedEvent event;
};
} // namespace Debug
