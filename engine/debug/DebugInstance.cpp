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
namespace
{
    /** Whether a block that goes by the debug host succeeds under these flags: stopped or paused
        is no failure, any other halt is (a synth then stops all its notes). */
    bool succeeds (int32_t flags) noexcept
    {
        return (flags & State::stoppedOrPaused) != 0 || (flags & State::anyHalt) == 0;
    }
} // namespace

Instance::Instance (const char*) {}

Instance::~Instance() = default;

void Instance::setDebug (SharedMemory<State>* newMemory)
{
    lock (-1);
    memory = newMemory;
    if (calls != nullptr)
        calls->clear();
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
    const int count = getDebugAudio (audio != nullptr && *audio == nullptr ? audio : nullptr);
    if (graph != nullptr && *graph == nullptr)
        *graph = getDebugGraph();
    if (console != nullptr && *console == nullptr)
        *console = getDebugConsole();
    return count;
}

State::Call* Instance::queueCall (State::CallKind kind, int index) noexcept
{
    auto* state = getDebugState();
    return state != nullptr ? queueOwner->calls->add (*state, kind, index) : nullptr;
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
    if (state == nullptr || calls == nullptr)
        return false;

    // A call that the debug host is still working through keeps the shared records until its
    // reply comes; meanwhile blocks go by without a request of their own.
    if (calls->isOutstanding())
        return awaitLateReply (side, *state, inputs, outputs, offset, n, controls);

    const int32_t flags = state->getFlags();
    auto& audio = state->currentAudio();

    if ((flags & State::stoppedOrPaused) != 0)
    {
        calls->dropRenders (*state);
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
        calls->dropRenders (*state);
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
        state->parameters[j] = sent[j] = controls.getParameter ((unsigned) j);

    queueCall (side == Side::effect ? State::CallKind::effectProcess : State::CallKind::synthProcess, n);

    profile >> copyIn;
    memory->request.signal();
    calls->sent();
    profile >> signalRequest;

    switch (waitForReply (*state))
    {
        case Reply::came: break;
        case Reply::stopped:
            // The render thread must not stand still while the program is stopped in the
            // debugger: it holds the locks that the window needs to stay alive and to resume.
            outstanding = Outstanding::onStop;
            bypass (side, inputs, outputs, offset, n);
            return true;
        case Reply::detached:
            say ("Process aborted.");
            outstanding = Outstanding::running;
            bypass (side, inputs, outputs, offset, n);
            return true;
        case Reply::late:
            // The block hears the record as it stands; the reply, when it comes, brings the rest.
            say ("Process timed out.");
            state->setFlags (State::timedOut);
            outstanding = Outstanding::running;
            if ((state->getFlags() & State::exception) == 0)
            {
                std::memcpy (outputs[0] + offset, audio.left, sizeof (float) * (size_t) n);
                std::memcpy (outputs[1] + offset, audio.right, sizeof (float) * (size_t) n);
            }
            return true;
    }

    profile >> waitReply;
    memory->reply.reset();
    profile >> resetReply;
    takeReply (side, *state, inputs, outputs, offset, n, controls);
    profile >> copyOut;
    return true;
}

bool Instance::awaitLateReply (Side side, State& state, const float* const* inputs, float* const* outputs, int offset,
                               int n, IPlugin& controls)
{
    const int32_t flags = state.getFlags();
    if (!memory->reply.wait (0))
    {
        // Stopped, or halted otherwise (a time-out among them), the block goes by; once the
        // program runs again its reply is due, as any block's.
        Reply reply = Reply::stopped;
        if ((flags & State::detached) != 0)
            reply = Reply::detached;
        else if ((flags & State::stopped) == 0 && state.getHold() != State::Hold::stopped
                 && (flags & State::anyHalt) == 0)
            reply = waitForReply (state);

        if (reply != Reply::came)
        {
            // A call left on a stop whose reply does not come once the program has gone on is
            // aborted; one that already ran past the limit has now timed out.
            if (reply == Reply::detached || (reply == Reply::late && outstanding == Outstanding::onStop))
            {
                if (outstanding == Outstanding::onStop)
                    say ("Process aborted.");
                outstanding = Outstanding::running;
            }
            else if (reply == Reply::late)
            {
                say ("Process timed out.");
                state.setFlags (State::timedOut);
            }
            bypass (side, inputs, outputs, offset, n);
            return succeeds (state.getFlags()) || reply == Reply::late;
        }
    }

    // The late reply is the block's: its audio is heard now, its note ends and control values
    // are taken, and the calls made meanwhile go to the debug host with the next request.
    memory->reply.reset();
    takeReply (side, state, inputs, outputs, offset, n, controls);
    return succeeds (state.getFlags());
}

Instance::Reply Instance::waitForReply (State& state)
{
    // A halt that the debugger ends by itself is waited out, and is no mini plugin running too long.
    for (int waited = 0; waited < replyTimeoutMs;)
    {
        if (memory->reply.wait (waitSliceMs))
            return Reply::came;
        const int32_t flags = state.getFlags();
        if ((flags & State::detached) != 0)
            return Reply::detached;
        if ((flags & State::stopped) != 0 || state.getHold() == State::Hold::stopped)
            return Reply::stopped;
        if (state.getHold() != State::Hold::briefly || !Platform::processExists (state.extension.holder))
            waited += waitSliceMs;
    }
    return Reply::late;
}

void Instance::takeReply (Side side, State& state, const float* const* inputs, float* const* outputs, int offset, int n,
                          IPlugin& controls)
{
    if (side == Side::synth)
        noteEnds (state);

    if ((state.getFlags() & State::exception) == 0)
    {
        auto& audio = state.currentAudio();
        const int frames = std::min (n, std::clamp<int> (audio.count, 0, State::maxFrames));
        std::memcpy (outputs[0] + offset, audio.left, sizeof (float) * (size_t) frames);
        std::memcpy (outputs[1] + offset, audio.right, sizeof (float) * (size_t) frames);
        if (frames < n)
            bypass (side, inputs, outputs, offset + frames, n - frames);

        // The other side is user code: a value that is not a number never reaches a control. A
        // value the window changed while the request was out is newer than the reply's.
        const int parameterCount = std::clamp (controls.getNumParameters(), 0, State::numParameters);
        for (int j = 0; j < parameterCount; ++j)
            if (std::isfinite (state.parameters[j]) && controls.getParameter ((unsigned) j) == sent[j])
                controls.setParameter ((unsigned) j, state.parameters[j]);
    }

    calls->replied (state);
}

void Instance::noteEnds (const State& state) noexcept
{
    // A voice ends when the debug host reports its note as ended, unless a later call started a
    // new note on it, in the same request or since: stops from a reset often go just before a
    // start. A stop that has not been answered yet leaves the voice sounding.
    enum class Fate : unsigned char
    {
        untouched,
        goesOn,
        ended
    };
    Fate fate[MiniPlugin::maxVoices] = {};
    const auto follow = [&fate] (const State::Call* queue, int count)
    {
        for (int k = 0; k < count; ++k)
        {
            const auto& call = queue[k];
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
    };
    follow (state.calls, std::clamp<int> (state.callCount, 0, State::maxCalls));
    follow (calls->waiting(), calls->waitingCount());
    for (int voice = 0; voice < MiniPlugin::maxVoices; ++voice)
        if (fate[voice] == Fate::ended)
            noteEnded (voice);
}

void Instance::say (const char* message) noexcept
{
    std::printf ("%s\n", message);
    std::fflush (stdout);
}
} // namespace Debug
