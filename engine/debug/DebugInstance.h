#pragma once

#include "engine/debug/DebugSharedMemory.h"
#include "engine/debug/DebugState.h"

#include <mutex>

class IPlugin;

namespace Debug
{
/** The debug link that the plug-in object and every synth voice carry. While linked to a shared
    state, their calls into the mini plugin go to the debug host instead: queued, handed over with
    the block's audio and control values, and answered between a request and a reply. */
class Instance
{
public:
    /** How long a block waits for the debug host's reply before its mini plugin counts as
        running too long; a hold of the debugger's own does not count. */
    static constexpr int replyTimeoutMs = 1000;

    /** The name is not kept. */
    explicit Instance (const char* name);
    virtual ~Instance();

    /** Message thread. Links (or, with null, unlinks) the shared state; waits for a running
        process to finish first. A new link starts with no request outstanding. */
    virtual void setDebug (SharedMemory<State>* memory);

    /** The link's lock; negative timeout: no limit. */
    bool lock (int timeoutMs);
    void unlock();

    /** Render thread. The debug host's debug samples of this block; 0 when there are none. */
    int getDebugAudio (const float** samples) const noexcept;
    vorla::Graph* getDebugGraph() const noexcept;
    vorla::Console* getDebugConsole() const noexcept;

    /** Fills each out-value that is still null from the shared state; returns the debug sample
        count. What the state lacks is left for the mini plugin itself to answer. */
    int getLinkedDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const noexcept;

    /** The linked state, or null. */
    State* getDebugState() const noexcept { return memory != nullptr ? memory->state : nullptr; }
    bool isLinked() const noexcept { return getDebugState() != nullptr; }

    /** Queues a call for the debug host; dropped when unlinked or when the queue is full. The
        returned record has its payload zeroed, ready for the caller's fields. */
    State::Call* queueCall (State::CallKind kind, int index) noexcept;

    /** While linked, a control change (with its value) or a preset change goes to the debug
        host in place of the mini plugin; false when unlinked, and the caller calls it itself. */
    bool divertControl (State::CallKind kind, int index, float value) noexcept;
    bool divertPreset (State::CallKind kind, int index) noexcept;

    /** Which of the two hosts runs a round trip. */
    enum class Side
    {
        effect,
        synth
    };

    /** Render thread, holding the link's lock, while linked. One block through the debug host:
        hands the input and control values over, waits for the reply, takes the audio and values
        back. A block longer than the shared records goes over in pieces. False when the debug
        run has stopped short (the output then holds the pass-through or silence). */
    bool roundTrip (Side, const float* const* inputs, float* const* outputs, int samples, double sampleRate,
                    IPlugin& controls);

protected:
    /** The synth host stops the voice whose note the debug host reports as ended. */
    virtual void noteEnded (int voice) {}

    SharedMemory<State>* memory = nullptr;

private:
    bool roundTripPiece (Side, const float* const* inputs, float* const* outputs, int offset, int samples,
                         double sampleRate, IPlugin& controls);
    void bypass (Side, const float* const* inputs, float* const* outputs, int offset, int samples) noexcept;

    std::timed_mutex linkLock;
    /** Render thread: a request whose reply has not come yet. */
    bool outstanding = false;
    static constexpr int waitSliceMs = 5;
};

/** Holds an instance's link lock for a scope. */
class ScopedLink
{
public:
    explicit ScopedLink (Instance& i)
        : instance (i)
    {
        locked = instance.lock (-1);
    }
    ~ScopedLink()
    {
        if (locked)
            instance.unlock();
    }

private:
    Instance& instance;
    bool locked;
};
} // namespace Debug
