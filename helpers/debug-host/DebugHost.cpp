// The program that the debugger runs: it loads the debug build of a mini plugin and answers the
// plug-in's requests through the shared debug state, so that a breakpoint in the mini plugin
// stops only this program while the plug-in and its host carry on.
//
// Command line: vorla-debug-host -host <library>

#include "engine/debug/DebugState.h"
#include "platform/NamedEvent.h"
#include "platform/SharedBlock.h"
#include "vorla/MiniPluginLayout.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
// Driver.cpp holds the same constant and compares a stop's signal with it, so the two must match.
// With different values the stop raised in main would be reported as an "Exception" instead of
// being passed over quietly.
constexpr int readySignal = SIGUSR2;
// Bounds how long the main loop goes without looking at the detached flag and at whether the
// debugger still exists.
constexpr int pollMs = 100;
using Kind = Debug::State::CallKind;

/** The mini plugin's exported functions, looked up once. */
struct MiniPluginLibrary
{
    void* handle = nullptr;
    // The one effect or synth instance. Effect and synth calls take it as their first argument,
    // while the note calls take a pointer from note() instead.
    void* object = nullptr;
    bool synth = false;

    // Each pointer stays null when the library lacks that export, so callers test it before use.
    void* (*create) (float) = nullptr;
    void (*destroy) (void*) = nullptr;
    int (*process) (void*, const float**, float**, int) = nullptr;
    int (*onControl) (void*, int, float) = nullptr;
    int (*onPreset) (void*, int) = nullptr;
    int (*noteOnStart) (void*, int, float) = nullptr;
    int (*noteOnStop) (void*, float, bool*) = nullptr;
    int (*noteOnPitchWheel) (void*, int) = nullptr;
    int (*noteOnControlChange) (void*, int, int) = nullptr;
    int (*noteProcess) (void*, float**, int, bool*) = nullptr;
    int (*getDebugData) (void*, const float**, int*, void**, void**) = nullptr;
    vorla::Lock* consoleLock = nullptr;

    // The pointer type is deduced from the field passed in. Nothing checks it against the real
    // export, so a field's signature must match the library's function exactly.
    template <typename Function>
    void find (Function& f, const char* name)
    {
        f = reinterpret_cast<Function> (::dlsym (handle, name));
    }

    bool open (const char* path, float sampleRate)
    {
        // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, rather than in
        // the middle of a later call.
        handle = ::dlopen (path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            std::printf ("Could not load %s: %s\n", path, ::dlerror());
            return false;
        }
        // This single export decides the kind, and the kind becomes the prefix of the names below:
        // a synth is asked for "synthOnControl", an effect for "effectOnControl".
        synth = ::dlsym (handle, "synthCreate") != nullptr;
        const std::string kind = synth ? "synth" : "effect";
        find (create, (kind + "Create").c_str());
        find (destroy, (kind + "Destroy").c_str());
        find (process, (kind + "Process").c_str());
        find (onControl, (kind + "OnControl").c_str());
        find (onPreset, (kind + "OnPreset").c_str());
        find (noteOnStart, "noteOnStart");
        find (noteOnStop, "noteOnStop");
        find (noteOnPitchWheel, "noteOnPitchWheel");
        find (noteOnControlChange, "noteOnControlChange");
        find (noteProcess, "noteProcess");
        find (getDebugData, "getDebugData");
        // This symbol is a data object, not a function: the address found is the mini plugin's own
        // lock.
        consoleLock = static_cast<vorla::Lock*> (::dlsym (handle, vorla::Console::lockSymbol));
        object = create != nullptr ? create (sampleRate) : nullptr;
        if (object == nullptr)
            std::printf ("Could not create the mini plugin in %s\n", path);
        return object != nullptr;
    }

    // The instance goes before the library, because the code that destroys it is unmapped by
    // dlclose. Clearing both pointers makes a second call do nothing.
    void close()
    {
        if (object != nullptr && destroy != nullptr)
            destroy (object);
        object = nullptr;
        if (handle != nullptr)
            ::dlclose (handle);
        handle = nullptr;
    }

    // Finds the state by byte offset inside the instance, so the layout header must agree with the
    // one the library was built with. Needs a created object. The result refers to live memory:
    // writing through it changes the mini plugin's controls directly.
    MiniPlugin::EffectState& state() const
    {
        return *reinterpret_cast<MiniPlugin::EffectState*> (static_cast<char*> (object) + MiniPlugin::stateOffset);
    }

    // Gives null for an effect or for a voice outside 0 to maxVoices - 1; callers then skip the
    // call.
    void* note (int voice) const
    {
        if (!synth || voice < 0 || voice >= MiniPlugin::maxVoices)
            return nullptr;
        auto& notes =
            *reinterpret_cast<MiniPlugin::SynthState*> (static_cast<char*> (object) + MiniPlugin::notesOffset);
        return notes.notes[voice];
    }
};

/** Runs one block's queue of calls against the mini plugin. */
class Round
{
public:
    Round (MiniPluginLibrary& l, Debug::State& s)
        : library (l)
        , state (s)
    {
    }

    // The order matters: controls are set before any call sees them, calls run in queue order
    // because notes add to the audio that a block call reads and overwrites, and results are
    // collected last. main signals the reply only after this returns.
    void run()
    {
        auto& audio = state.currentAudio();
        // The count comes from shared memory, so it is limited to the array: -3 runs nothing, and
        // anything above maxCalls runs maxCalls.
        const int count = std::min (std::max (state.callCount, 0), Debug::State::maxCalls);
        applyParameters();
        for (int i = 0; i < count; ++i)
            call (state.calls[i], audio);
        takeDebugData();
        takeParameters();
    }

private:
    // The meaning of c.index depends on the kind: a sample count for a block, a control or preset
    // number, or a voice for notes. Other arguments are read from byte offsets in the record and
    // results are written back into it, so these offsets must agree with whoever fills the queue.
    void call (Debug::State::Call& c, Debug::State::Audio& audio)
    {
        void* object = library.object;
        switch (c.kind)
        {
            case Kind::effectProcess:
            case Kind::synthProcess: processBlock (c.index, audio); break;
            case Kind::effectControl:
            case Kind::synthControl:
                if (library.onControl != nullptr)
                    library.onControl (object, c.index, c.get<float> (8));
                break;
            case Kind::effectPreset:
            case Kind::synthPreset:
                if (library.onPreset != nullptr)
                    library.onPreset (object, c.index);
                break;
            case Kind::noteProcess: renderNote (c, audio); break;
            case Kind::noteStart:
                if (auto* note = library.note (c.index); note != nullptr && library.noteOnStart != nullptr)
                    library.noteOnStart (note, c.get<int32_t> (8), c.get<float> (12));
                break;
            case Kind::noteStop:
            {
                bool stillActive = false;
                if (auto* note = library.note (c.index); note != nullptr && library.noteOnStop != nullptr)
                    library.noteOnStop (note, c.get<float> (8), &stillActive);
                // Written even when the voice or the export is absent, so the caller reads 0 and
                // not a leftover value.
                c.put<unsigned char> (12, stillActive ? 1 : 0);
                break;
            }
            case Kind::notePitchWheel:
                if (auto* note = library.note (c.index); note != nullptr && library.noteOnPitchWheel != nullptr)
                    library.noteOnPitchWheel (note, c.get<int32_t> (8));
                break;
            case Kind::noteControlChange:
                if (auto* note = library.note (c.index); note != nullptr && library.noteOnControlChange != nullptr)
                    library.noteOnControlChange (note, c.get<int32_t> (8), c.get<int32_t> (12));
                break;
        }
    }

    // A negative count must become 0 before it is cast to size_t, where it would turn into an
    // enormous copy length.
    static int frames (int n) { return std::min (std::max (n, 0), Debug::State::maxFrames); }

    void processBlock (int samples, Debug::State::Audio& audio)
    {
        const int n = frames (samples);
        auto& debug = state.currentDebugAudio();
        // The outputs below point at these same shared buffers, so the inputs are copied first.
        // Otherwise a mini plugin that writes one channel before reading another would read its
        // own output.
        std::memcpy (inLeft, audio.left, sizeof (float) * static_cast<size_t> (n));
        std::memcpy (inRight, audio.right, sizeof (float) * static_cast<size_t> (n));
        std::memcpy (inDebug, debug.samples, sizeof (float) * static_cast<size_t> (n));
        const float* inputs[] = { inLeft, inRight, inDebug };
        float* outputs[] = { audio.left, audio.right, debug.samples };
        if (library.process != nullptr)
            library.process (library.object, inputs, outputs, n);
    }

    // Mixes one voice into part of the block: start 64 with 128 frames adds to samples 64 to 191.
    void renderNote (Debug::State::Call& c, Debug::State::Audio& audio)
    {
        const int start = frames (c.get<int32_t> (8));
        // Limited to the room left after start, so start + i stays below maxFrames; a start equal
        // to maxFrames leaves nothing to render.
        const int n = std::min (frames (c.get<int32_t> (12)), Debug::State::maxFrames - start);
        bool active = false;
        if (auto* note = library.note (c.index); note != nullptr && library.noteProcess != nullptr && n > 0)
        {
            auto& debug = state.currentDebugAudio();
            // The buffers are reused from note to note. Clearing them keeps an earlier voice's
            // samples out of this one if the mini plugin adds to its output or leaves part of it
            // unwritten.
            std::memset (noteLeft, 0, sizeof (noteLeft));
            std::memset (noteRight, 0, sizeof (noteRight));
            std::memset (noteDebug, 0, sizeof (noteDebug));
            float* channels[] = { noteLeft, noteRight, noteDebug };
            library.noteProcess (note, channels, n, &active);
            for (int i = 0; i < n; ++i)
            {
                // Added rather than assigned, so that several voices in one queue sum into the
                // same block.
                audio.left[start + i] += noteLeft[i];
                audio.right[start + i] += noteRight[i];
                debug.samples[start + i] += noteDebug[i];
            }
        }
        c.put<unsigned char> (16, active ? 1 : 0);
    }

    /** The graph and the console text the mini plugin produced go into the shared state. */
    void takeDebugData()
    {
        if (library.getDebugData == nullptr)
            return;
        void* graph = nullptr;
        void* console = nullptr;
        // The first two results are not wanted here, hence the null pointers; only the graph and
        // the console are requested.
        library.getDebugData (library.object, nullptr, nullptr, &graph, &console);

        if (auto* g = static_cast<vorla::Graph*> (graph); g != nullptr && g->updated)
        {
            std::memcpy (static_cast<void*> (&state.graph), static_cast<const void*> (g), sizeof (vorla::Graph));
            // Cleared in the mini plugin's graph only, after the copy: the shared copy keeps its
            // flag set, and an unchanged graph is not copied again next round.
            g->updated = false;
        }

        if (auto* text = static_cast<vorla::Console*> (console); text != nullptr && library.consoleLock != nullptr)
        {
            // Held across both the read and the clear, so text added under this lock by another
            // thread cannot fall between them and be lost.
            vorla::Lock::Scoped hold (*library.consoleLock);
            const int length = std::min (std::max (text->length, 0), vorla::Console::capacity);
            state.console.write (text->text, length);
            text->clear();
        }
    }

    /** The plug-in's control values are the mini plugin's before its calls run: the dials stay
        where the user put them, before the session and during it. */
    void applyParameters()
    {
        auto& parameters = library.state().parameters;
        const int count = std::min (std::max (parameters.count, 0), MiniPlugin::maxControls);
        for (int j = 0; j < count; ++j)
        {
            auto& control = parameters.controls[j];
            const float value = state.parameters[j];
            // Kept within the control's own range: with limits 0 and 1, a shared value of 1.5 is
            // applied as 1.
            control.value = value < control.min ? control.min : (value > control.max ? control.max : value);
        }
    }

    // Publishes the values after the calls, including those that applyParameters limited or the
    // mini plugin changed itself.
    void takeParameters()
    {
        auto& parameters = library.state().parameters;
        const int count = std::min (std::max (parameters.count, 0), MiniPlugin::maxControls);
        for (int j = 0; j < count; ++j)
            state.parameters[j] = parameters.controls[j].value;
    }

    MiniPluginLibrary& library;
    Debug::State& state;
    float inLeft[Debug::State::maxFrames], inRight[Debug::State::maxFrames], inDebug[Debug::State::maxFrames];
    float noteLeft[Debug::State::maxFrames], noteRight[Debug::State::maxFrames], noteDebug[Debug::State::maxFrames];
};
} // namespace

// Exits with 2 for a wrong command line, 1 when the shared state or the library cannot be opened,
// and 0 after the serving loop ends.
int main (int argc, char** argv)
{
    // Whatever ends the debugger's server ends this program too, even while it is held stopped.
    ::prctl (PR_SET_PDEATHSIG, SIGKILL);
    if (argc < 3 || std::strcmp (argv[1], "-host") != 0)
    {
        std::fprintf (stderr, "usage: %s -host <library>\n", argv[0]);
        return 2;
    }
    // Stdout may be a pipe, which is fully buffered by default. Line buffering sends "Debugging:"
    // out at once; the studio answers that line, and the wait below depends on its answer.
    std::setvbuf (stdout, nullptr, _IOLBF, 0);
    // The default action of this signal ends the process, so the empty handler lets the program
    // survive raising it when no debugger intercepts it.
    std::signal (readySignal, [] (int) {});

    // The debugger passes on the name of the studio's state; without it, the default name.
    const char* given = std::getenv ("VORLA_DEBUG_STATE");
    // An empty variable counts as unset. The event names are built from the result, so "x" leads
    // to "x.request" and "x.reply".
    const std::string name = given != nullptr && *given != 0 ? given : Debug::stateName;
    Platform::SharedBlock block;
    Platform::NamedEvent request, reply;
    if (!block.open (name, sizeof (Debug::State)) || !request.open (name + ".request") || !reply.open (name + ".reply"))
    {
        std::printf ("No debug state to run in.\n");
        return 1;
    }
    auto& state = *static_cast<Debug::State*> (block.data());

    const char* debuggerId = std::getenv ("VORLA_DEBUGGER_PID");
    // Stays 0 when the variable is missing, which turns off the check for a vanished debugger.
    const pid_t debugger = debuggerId != nullptr ? (pid_t) std::atoi (debuggerId) : 0;

    MiniPluginLibrary library;
    // The rate is handed over only at creation; 44100 stands in while the shared state holds none
    // above zero.
    if (!library.open (argv[2], state.extension.sampleRate > 0 ? state.extension.sampleRate : 44100.0f))
        return 1;

    std::printf ("Debugging: %s\n", argv[2]);

    // The studio sends its breakpoints on that line and then clears "initialising"; the ready
    // signal lets the debugger apply them before the first call reaches the mini plugin.
    while ((state.getFlags() & (Debug::State::initialising | Debug::State::detached)) == Debug::State::initialising)
        ::usleep (1000);
    ::raise (readySignal);

    // Allocated once on the heap, since it carries six buffers of maxFrames floats, and reused for
    // each request.
    auto round = std::make_unique<Round> (library, state);
    while ((state.getFlags() & Debug::State::detached) == 0)
    {
        // When no request came, signal 0 tests whether the debugger exists without sending it
        // anything. Only ESRCH counts as gone; a permission error means it is still there.
        if (!request.wait (pollMs))
        {
            // A debugger that was killed cannot end us; we end with it.
            if (debugger > 0 && ::kill (debugger, 0) != 0 && errno == ESRCH)
                break;
            continue;
        }
        round->run();
        // Signalled after the whole round, so that the audio, results and controls are complete
        // when the plug-in wakes.
        reply.signal();
    }
    library.close();
    return 0;
}
