#pragma once

#include "engine/debug/CallQueue.h"
#include "engine/debug/DebugSharedMemory.h"
#include "engine/debug/DebugState.h"

#include <memory>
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

    /** Queues a call for the debug host; dropped (null) when unlinked or when the queue is full.
        The returned record has its payload zeroed, ready for the caller's fields. */
    State::Call* queueCall (State::CallKind kind, int index) noexcept;

    /** Message thread, before any link. A synth voice queues its calls through its owner's
        link, which knows whether a request is still outstanding; it keeps no queue of its own. */
    void queueThrough (Instance& owner) noexcept
    {
        queueOwner = &owner;
        calls.reset();
    }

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
        back. A block longer than the shared records goes over in pieces. While the program
        stands stopped in the debugger its request stays out and blocks pass by; the block that
        finds the late reply plays its audio. False when the debug run has stopped short, a
        time-out among them (the output then holds the pass-through or silence). */
    bool roundTrip (Side, const float* const* inputs, float* const* outputs, int samples, double sampleRate,
                    IPlugin& controls);

protected:
    /** The synth host stops the voice whose note the debug host reports as ended. */
    virtual void noteEnded (int voice) {}

    SharedMemory<State>* memory = nullptr;

private:
    /** How a wait for the reply ended. */
    enum class Reply
    {
        came,
        stopped,  // the program stopped in the debugger: the call goes on without the block
        detached, // the link is going
        late      // the limit passed while the program ran
    };

    /** Why the outstanding request has no reply yet. */
    enum class Outstanding
    {
        onStop,  // its program stopped in the debugger
        running, // it ran past the limit once already
    };

    bool roundTripPiece (Side, const float* const* inputs, float* const* outputs, int offset, int samples,
                         double sampleRate, IPlugin& controls);
    bool awaitLateReply (Side, State&, const float* const* inputs, float* const* outputs, int offset, int samples,
                         IPlugin& controls);
    Reply waitForReply (State&);
    void takeReply (Side, State&, const float* const* inputs, float* const* outputs, int offset, int samples,
                    IPlugin& controls);
    void noteEnds (const State&) noexcept;
    void bypass (Side, const float* const* inputs, float* const* outputs, int offset, int samples) noexcept;
    static void say (const char* message) noexcept;

    std::timed_mutex linkLock;
    Instance* queueOwner = this;
    /** Render thread, and the message thread's calls, all under the processor's plug-in lock. */
    std::unique_ptr<CallQueue> calls = std::make_unique<CallQueue>();
    Outstanding outstanding = Outstanding::onStop;
    /** The control values the outstanding request handed over: a value that differs from its
        entry when the reply comes was changed by the window meanwhile, and is newer. */
    float sent[State::numParameters] = {};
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
