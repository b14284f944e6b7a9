#pragma once

#include "engine/debug/DebugEvent.h"
#include "platform/SharedBlock.h"

#include <string>
#include <utility>

namespace Debug
{
/** The named shared block of one Value, with the request and reply events that go with it.
    Only this user can open either; the names go when this object does. */
template <typename Value>
class SharedMemory
{
public:
    explicit SharedMemory (std::string blockName)
        : name (std::move (blockName))
    {
    }

    virtual ~SharedMemory()
    {
        request.close();
        reply.close();
        state = nullptr;
        block.close();
    }

    /** Message thread. Creates or opens the block and both events; false, with state left
        null, when any of them fails. */
    bool create()
    {
        if (state != nullptr)
            return true;
        if (!block.create (name, sizeof (Value)) || !request.create (name + ".request")
            || !reply.create (name + ".reply"))
        {
            request.close();
            reply.close();
            block.close();
            return false;
        }
        state = static_cast<Value*> (block.data());
        return true;
    }

    /** Message thread. Once every peer has opened the block and the events, their names can
        go: then nothing is left behind, even when this process is killed. */
    void removeNames()
    {
        block.removeName();
        request.removeName();
        reply.removeName();
    }

    std::string name;
    Platform::SharedBlock block;
    Value* state = nullptr;
    Event request, reply;

private:
    SharedMemory (const SharedMemory&) = delete;
    SharedMemory& operator= (const SharedMemory&) = delete;
};
} // namespace Debug
