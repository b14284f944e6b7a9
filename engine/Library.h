#pragma once

#include "platform/DynamicLibrary.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <exception>
#include <string>

namespace vorla
{
class Lock;
}

namespace MiniPlugin
{
class Effect;
class Synth;
} // namespace MiniPlugin

/** The host's access to one mini-plugin library: finds "<name>.dylib" in the folder that holds the
    plug-in bundle, opens a private numbered copy of it, calls its exported functions by name and
    turns their failures into error codes.

    No lock of its own: the owner makes every call under the processor's plug-in lock. `error` is
    one atomic word because the render thread and the message thread both store it. */
class Library
{
public:
    enum Error : int
    {
        none = 0,
        notFound = 1,
        listFailed = 2,
        loadFailed = 3,
        createFailed = 4,
        unused = 5,
        functionNotFound = 6,
        destroyFailed = 7,
        unloadFailed = 8,
        crashed = 9,
        timedOut = 10
    };

    static constexpr int nameCapacity = 256;
    static constexpr int pathCapacity = 1024;

    explicit Library (bool isEffect);
    ~Library();

    /** The folder that holds the plug-in bundle, cut to the buffer. False when there is no bundle. */
    bool getPath (char* buffer, int size) const;

    /** folder/name.dylib into the buffer; true when that file exists. */
    bool getPluginPath (char* buffer, int size);

    /** Opens a private copy of the library file; true when a handle was obtained. */
    bool load (const char* path);

    /** Closes the open library, with a message box when the loader refuses. */
    void close();

    bool isOpen() const noexcept { return handle != nullptr; }

    MiniPlugin::Synth* createSynth (float sampleRate);
    MiniPlugin::Effect* createEffect (float sampleRate);
    void destroy (MiniPlugin::Effect* object);

    /** The library's "getVersion" word, or 0 when it exports none. An exception thrown by it is
        reported and counts as a crash. */
    int getVersion();

    /** The exported functions that the host calls, in the order in which a load looks them up. */
    enum class Export : int
    {
        getVersion,
        synthCreate,
        synthDestroy,
        synthProcess,
        synthOnControl,
        synthOnPreset,
        noteOnStart,
        noteOnStop,
        noteOnPitchWheel,
        noteOnControlChange,
        noteProcess,
        effectCreate,
        effectDestroy,
        effectProcess,
        effectOnControl,
        effectOnPreset,
        getDebugData
    };

    /** Calls an exported `int name (target, args...)`. A missing library answers notFound without
        storing it; a missing function stores functionNotFound; a non-zero result or an exception
        stores crashed. The render thread calls through here, so it never searches for the name. */
    template <typename... Args>
    Error call (Export function, const char* displayName, void* target, Args... args)
    {
        if (handle == nullptr)
            return notFound;
        const auto& e = exports[(int) function];
        return callAt (e.address, e.function, displayName, target, args...);
    }

    /** The same for any exported name. */
    template <typename... Args>
    Error call (const char* function, const char* displayName, void* target, Args... args)
    {
        if (handle == nullptr)
            return notFound;
        return callAt (lookUp (function), function, displayName, target, args...);
    }

    /** Runs a call into the mini plugin; false, with a message, when it threw anything. */
    template <typename Body>
    bool guardedCall (const char* displayName, Body&& body) const
    {
        try
        {
            body();
            return true;
        }
        catch (const std::exception& e)
        {
            reportCrash (displayName, e.what());
        }
        catch (const std::string& s)
        {
            reportCrash (displayName, s.c_str());
        }
        catch (...)
        {
            reportCrash (displayName, "");
        }
        return false;
    }

    /** Asks "getDebugData" for the out-values that are not null. Stores nothing. */
    Error getDebugData (void* object, const float** audio, int* count, void** graph, void** console) const;

    /** The built mini plugins of this deliverable's kind found beside the bundle. */
    void listPlugins (juce::StringArray& list) const;

    /** Whether the file is a mini-plugin library of this kind. Runs the library's start-up code. */
    bool isPlugin (const char* path) const;

    /** The console lock of the open library, which the library's own writer takes; the host's
        own when no library is open or it has none. */
    vorla::Lock& getConsoleLock() const noexcept;

    Error getError() const noexcept { return (Error) error.load (std::memory_order_relaxed); }
    void setError (Error e) noexcept { error.store (e, std::memory_order_relaxed); }

    /** Replaces the name, cut to 255 characters. */
    void setName (const char* newName);
    const char* getName() const noexcept { return name; }

    bool isEffect() const noexcept { return effect; }
    const juce::String& getLoadedPath() const noexcept { return path; }

    /** The name under which the next load opens its copy of `libraryPath`: the path with its
        ".dylib" file suffix replaced by a number and ".dylib", skipping numbers whose file exists
        or that this process has used before. */
    juce::String nextCopyName (const juce::String& libraryPath);

private:
    template <typename... Args>
    Error callAt (void* address, const char* function, const char* displayName, void* target, Args... args)
    {
        using Function = int (*) (void*, Args...);
        auto* f = reinterpret_cast<Function> (address);
        if (f == nullptr)
        {
            DynamicLibrary::symbol (handle, function); // leaves the loader's text for the message
            report ("Could not find %s function (%s):\n %s", displayName, name, DynamicLibrary::lastError().c_str());
            return store (functionNotFound);
        }

        int result = 0;
        if (!guardedCall (displayName, [&] { result = f (target, args...); }))
            return store (crashed);
        return result == 0 ? none : store (crashed);
    }

    Error store (Error e) noexcept
    {
        setError (e);
        return e;
    }
    void* lookUp (const char* function) const noexcept;
    void* create (const char* function, const char* missingFormat, bool missingIsAnError, float sampleRate);
    void reportCrash (const char* displayName, const char* what) const;

    /** Prints a message on standard output as one or more whole lines. Any thread, no allocation. */
    void report (const char* format, ...) const __attribute__ ((format (printf, 2, 3)));

    /** Copies the library at `path` to `copy`; false, with the refusal added to `refused` as a
        line, when it cannot. */
    bool copyTo (const juce::String& copy, std::string& refused) const;

    std::atomic<int> error{ none };
    bool effect;
    char name[nameCapacity] = {};
    void* handle = nullptr;
    juce::String path;
    int copies = 0;
    vorla::Lock* consoleLock = nullptr;

    /** Exported functions looked up once at load, so that the render thread never searches
        the library's symbol table. */
    struct ExportSlot
    {
        const char* function;
        void* address;
    };
    static constexpr int exportCount = 17;
    ExportSlot exports[exportCount];

    JUCE_DECLARE_NON_COPYABLE (Library)
};
