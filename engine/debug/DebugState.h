#pragma once

#include "engine/debug/DebugMemory.h"
#include "vorla/Console.h"
#include "vorla/Graph.h"

#include <cstdint>

namespace Debug
{
/** The block that the plug-in, the studio and the debug host share while a mini plugin runs
    under the debugger. Every offset is pinned: the debug host is another program. */
struct State
{
    static constexpr int maxFrames = 16384;
    static constexpr int maxCalls = 128;
    static constexpr int numParameters = 128;

    /** Bits of the flag word. */
    enum Flag : int32_t
    {
        stopped = 1,
        exception = 2,
        timedOut = 4,
        paused = 8,
        initialising = 16,
        detached = 128,
        variablesReady = 256,

        stoppedOrPaused = stopped | paused,
        anyHalt = 127,
        stoppedNotDetached = stopped | detached
    };

    enum class RecordKind : int32_t
    {
        debugAudio = 1,
        audio = 2
    };

    /** Which exported function the debug host calls for a queued record. */
    enum class CallKind : int32_t
    {
        effectProcess = 0,
        effectControl = 1,
        effectPreset = 2,
        synthProcess = 3,
        synthControl = 4,
        synthPreset = 5,
        noteProcess = 6,
        noteStart = 7,
        noteStop = 8,
        notePitchWheel = 9,
        noteControlChange = 10
    };

    struct Audio
    {
        RecordKind kind;
        int32_t count;
        float left[maxFrames];
        float right[maxFrames];
    };

    struct DebugAudio
    {
        RecordKind kind;
        int32_t count;
        float samples[maxFrames];
    };

    /** One queued call: kind, index (sample count, control, preset or voice) and 60 bytes of
        payload whose meaning depends on the kind. */
    struct Call
    {
        CallKind kind;
        int32_t index;
        unsigned char payload[60];

        template <typename Value>
        Value get (int offset) const noexcept
        {
            Value v;
            std::memcpy (&v, payload + offset - 8, sizeof (Value));
            return v;
        }

        template <typename Value>
        void put (int offset, const Value& v) noexcept
        {
            std::memcpy (payload + offset - 8, &v, sizeof (Value));
        }
    };

    Audio audio[2];
    int32_t audioIndex;
    DebugAudio debugAudio[2];
    int32_t debugAudioIndex;
    float parameters[numParameters];
    unsigned char unused1[928];
    Call calls[maxCalls];
    int32_t callCount;
    volatile int32_t flags;
    unsigned char unused2[8];
    Variables variables;
    vorla::Graph graph;
    vorla::Console console;

    /** Whether the debugger program holds the debug host stopped for a reason of its own, so
        that a late reply is the debugger's doing and not a mini plugin that runs too long. */
    enum class Hold : int32_t
    {
        none = 0,
        stopped = 1, // a stop it reports: the call waits until the user goes on
        briefly = 2  // a halt it ends by itself, to take a command or its breakpoints
    };

    /** What the debug host needs beyond the shared records, placed after them. */
    struct Extension
    {
        float sampleRate;
        volatile int32_t hold;
        int32_t holder; // the debugger program's process id, which ends a brief hold if it dies
        int32_t reserved[13];
    };
    Extension extension;

    void setHold (Hold h) noexcept { __atomic_store_n (&extension.hold, static_cast<int32_t> (h), __ATOMIC_SEQ_CST); }
    Hold getHold() const noexcept { return static_cast<Hold> (__atomic_load_n (&extension.hold, __ATOMIC_SEQ_CST)); }

    Audio& currentAudio() noexcept { return audio[audioIndex & 1]; }
    DebugAudio& currentDebugAudio() noexcept { return debugAudio[debugAudioIndex & 1]; }

    /** The flag word changes with one atomic read-modify-write, as three parties touch it. */
    void setFlags (int32_t bits) noexcept { __atomic_fetch_or (&flags, bits, __ATOMIC_SEQ_CST); }
    void clearFlags (int32_t bits) noexcept { __atomic_fetch_and (&flags, ~bits, __ATOMIC_SEQ_CST); }
    int32_t getFlags() const noexcept { return __atomic_load_n (&flags, __ATOMIC_SEQ_CST); }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert (sizeof (State::Audio) == 131080, "audio record");
static_assert (sizeof (State::DebugAudio) == 65544, "debug-audio record");
static_assert (sizeof (State::Call) == 68, "call record");
static_assert (offsetof (State, audioIndex) == 262160, "debug state");
static_assert (offsetof (State, debugAudio) == 262164, "debug state");
static_assert (offsetof (State, debugAudioIndex) == 393252, "debug state");
static_assert (offsetof (State, parameters) == 393256, "debug state");
static_assert (offsetof (State, calls) == 394696, "debug state");
static_assert (offsetof (State, callCount) == 403400, "debug state");
static_assert (offsetof (State, flags) == 403404, "debug state");
static_assert (offsetof (State, variables) == 403416, "debug state");
static_assert (offsetof (State, graph) == 8792040, "debug state");
static_assert (offsetof (State, console) == 11614720, "debug state");
static_assert (offsetof (State, extension) == 11631112, "debug state");
#pragma GCC diagnostic pop

/** The name under which the plug-in, the studio and the debug host find the state. */
constexpr const char* stateName = "VorlaDebug";
} // namespace Debug
