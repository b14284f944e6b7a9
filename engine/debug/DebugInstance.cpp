#include "engine/debug/DebugInstance.h"

#include "engine/IPlugin.h"
#include "engine/debug/DebugProfiler.h"
#include "platform/ProcessId.h"
#include "vorla/MiniPluginLayout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Debug
{
Instance::Instance (const char*) {}

Instance::~Instance() = default;

void Instance::setDebug (SharedMemory<State>* newMemory)
{
    lock (-1);
    memory = newMemory;
    outstanding = false;
    unlock();
}

bool Instance::lock (int timeoutMs)
{
    if (timeoutMs < 0)
    {
        linkLock.lock();
        return true;
    }
    return linkLock.try_lock_for (std::chrono::milliseconds (timeoutMs));
}

void Instance::unlock() { linkLock.unlock(); }

int Instance::getDebugAudio (const float** samples) const noexcept
{
    auto* state = getDebugState();
    if (state == nullptr)
        return 0;
    auto& record = state->currentDebugAudio();
    const int count = std::clamp<int> (record.count, 0, State::maxFrames);
    if (count != 0 && samples != nullptr)
        *samples = record.samples;
    return count;
}

vorla::Graph* Instance::getDebugGraph() const noexcept
{
    auto* state = getDebugState();
    if (state == nullptr)
        return nullptr;
    auto& graph = state->graph;
    bool content = graph.dirty != 0;
    for (int i = 0; i < vorla::Graph::numSeries && !content; ++i)
        content = graph.data[i].count != 0;
    return content ? &graph : nullptr;
}

vorla::Console* Instance::getDebugConsole() const noexcept
{
    auto* state = getDebugState();
    return state != nullptr && state->console.length != 0 ? &state->console : nullptr;
}

int Instance::getLinkedDebugData (const float** audio, vorla::Graph** graph, vorla::Console** console) const noexcept
{
    if (!isLinked())
        return 0;
    int count = 0;
    if (audio != nullptr && *audio == nullptr)
        count = getDebugAudio (audio);
    if (graph != nullptr && *graph == nullptr)
        *graph = getDebugGraph();
    if (console != nullptr && *console == nullptr)
        *console = getDebugConsole();
    return count;
}

State::Call* Instance::queueCall (State::CallKind kind, int index) noexcept
{
    auto* state = getDebugState();
    if (state == nullptr)
        return nullptr;
    const int at = state->callCount;
    if (at < 0 || at >= State::maxCalls)
        return nullptr;
    state->callCount = at + 1;
    auto& call = state->calls[at];
    std::memset (&call, 0, sizeof (call));
    call.kind = kind;
    call.index = index;
    return &call;
}

bool Instance::divertControl (State::CallKind kind, int index, float value) noexcept
{
    if (!isLinked())
        return false;
    if (auto* call = queueCall (kind, index))
        call->put (8, value);
    return true;
}

bool Instance::divertPreset (State::CallKind kind, int index) noexcept
{
    if (!isLinked())
        return false;
    queueCall (kind, index);
    return true;
}

void Instance::bypass (Side side, const float* const* inputs, float* const* outputs, int offset, int samples) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        if (side == Side::effect && inputs != nullptr && inputs[c] != nullptr)
            std::memmove (outputs[c] + offset, inputs[c] + offset, sizeof (float) * (size_t) samples);
        else
            std::fill (outputs[c] + offset, outputs[c] + offset + samples, 0.0f);
    }
}

bool Instance::roundTrip (Side side, const float* const* inputs, float* const* outputs, int samples, double sampleRate,
                          IPlugin& controls)
{
    bool result = true;
    for (int offset = 0; offset < samples || (offset == 0 && samples == 0); offset += State::maxFrames)
    {
        const int piece = std::min (samples - offset, State::maxFrames);
        result = roundTripPiece (side, inputs, outputs, offset, piece, sampleRate, controls) && result;
        if (samples == 0)
            break;
    }
    return result;
}

bool Instance::roundTripPiece (Side side, const float* const* inputs, float* const* outputs, int offset, int n,
                               double sampleRate, IPlugin& controls)
{
    auto* state = getDebugState();
    if (state == nullptr)
        return false;

    // A call that the debug host is still working through, stopped in the debugger, keeps its
    // records: until its reply comes, blocks go by without a round trip.
    if (outstanding)
    {
        if (!memory->reply.wait (0))
        {
            bypass (side, inputs, outputs, offset, n);
            return true;
        }
        memory->reply.reset();
        state->callCount = 0;
        outstanding = false;
    }

    const int32_t flags = state->getFlags();
    auto& audio = state->currentAudio();

    if ((flags & State::stoppedOrPaused) != 0)
    {
        state->callCount = 0;
        bypass (side, inputs, outputs, offset, n);
        std::memset (audio.left, 0, sizeof (float) * (size_t) n);
        std::memset (audio.right, 0, sizeof (float) * (size_t) n);
        return true;
    }

    auto& debugAudio = state->currentDebugAudio();
    audio.kind = State::RecordKind::audio;
    audio.count = n;
    debugAudio.kind = State::RecordKind::debugAudio;
    debugAudio.count = n;

    if ((flags & State::anyHalt) != 0)
    {
        bypass (side, inputs, outputs, offset, n);
        state->callCount = 0;
        return false;
    }

    auto& profile = Profile::current();
    profile.set ({ "CopyIn", "Signal", "Wait", "Reset", "CopyOut", "Other" }, n, sampleRate);
    profile >> other;

    for (int c = 0; c < 2; ++c)
    {
        float* record = c == 0 ? audio.left : audio.right;
        if (side == Side::effect && inputs != nullptr && inputs[c] != nullptr)
            std::memcpy (record, inputs[c] + offset, sizeof (float) * (size_t) n);
        else
            std::memset (record, 0, sizeof (float) * (size_t) n);
    }
    std::memset (debugAudio.samples, 0, sizeof (float) * (size_t) n);

    const int parameterCount = std::clamp (controls.getNumParameters(), 0, State::numParameters);
    for (int j = 0; j < parameterCount; ++j)
        state->parameters[j] = controls.getParameter ((unsigned) j);

    queueCall (side == Side::effect ? State::CallKind::effectProcess : State::CallKind::synthProcess, n);

    profile >> copyIn;
    memory->request.signal();
    profile >> signalRequest;

    // The render thread must not stand still while the program is stopped in the debugger: it
    // holds the locks that the window needs to stay alive and to resume. Once the program has
    // stopped, or the link is going, the call runs on without it and the block passes by. A halt
    // that the debugger ends by itself is waited out, and is no mini plugin running too long.
    const auto givesUp = [state] {
        return (state->getFlags() & (State::stopped | State::detached)) != 0
               || state->getHold() == State::Hold::stopped;
    };
    bool replied = false;
    for (int waited = 0; waited < replyTimeoutMs && !replied;)
    {
        replied = memory->reply.wait (waitSliceMs);
        if (!replied && givesUp())
            break;
        if (state->getHold() != State::Hold::briefly || !Platform::processExists (state->extension.holder))
            waited += waitSliceMs;
    }
    if (!replied)
    {
        outstanding = true;
        if (givesUp())
        {
            if ((state->getFlags() & State::detached) != 0)
            {
                std::printf ("Process aborted.\n");
                std::fflush (stdout);
            }
            bypass (side, inputs, outputs, offset, n);
            return true;
        }
        std::printf ("Process timed out.\n");
        std::fflush (stdout);
        state->setFlags (State::timedOut);
    }

    profile >> waitReply;
    memory->reply.reset();
    profile >> resetReply;

    if (side == Side::synth)
    {
        // A voice ends when the debug host reports its note as ended, unless a later call of the
        // same block started a new note on it: stops from a reset often go just before a start.
        enum class Fate : unsigned char
        {
            untouched,
            goesOn,
            ended
        };
        Fate fate[MiniPlugin::maxVoices] = {};
        const int count = std::clamp<int> (state->callCount, 0, State::maxCalls);
        for (int k = 0; k < count; ++k)
        {
            const auto& call = state->calls[k];
            if (call.index < 0 || call.index >= MiniPlugin::maxVoices)
                continue;
            auto& f = fate[call.index];
            if (call.kind == State::CallKind::noteStart)
                f = Fate::goesOn;
            else if (call.kind == State::CallKind::noteStop)
                f = call.get<unsigned char> (12) == 0 ? Fate::ended : Fate::goesOn;
            else if (call.kind == State::CallKind::noteProcess)
                f = call.get<unsigned char> (16) == 0 ? Fate::ended : Fate::goesOn;
        }
        for (int voice = 0; voice < MiniPlugin::maxVoices; ++voice)
            if (fate[voice] == Fate::ended)
                noteEnded (voice);
    }

    if ((state->getFlags() & State::exception) == 0)
    {
        std::memcpy (outputs[0] + offset, audio.left, sizeof (float) * (size_t) n);
        std::memcpy (outputs[1] + offset, audio.right, sizeof (float) * (size_t) n);
        // The other side is user code: a value that is not a number never reaches a control.
        for (int j = 0; j < parameterCount; ++j)
            if (std::isfinite (state->parameters[j]))
                controls.setParameter ((unsigned) j, state->parameters[j]);
    }

    state->callCount = 0;
    profile >> copyOut;
    return true;
}
} // namespace Debug
