#include "engine/Library.h"

#include "engine/WarningBox.h"
#include "platform/FileOperations.h"
#include "platform/PluginBundle.h"
#include "vorla/Console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
const char* const exportNames[] = { "getVersion",       "synthCreate",         "synthDestroy",    "synthProcess",
                                    "synthOnControl",   "synthOnPreset",       "noteOnStart",     "noteOnStop",
                                    "noteOnPitchWheel", "noteOnControlChange", "noteProcess",     "effectCreate",
                                    "effectDestroy",    "effectProcess",       "effectOnControl", "effectOnPreset",
                                    "getDebugData" };

/** Copy names handed out in this process. The loader returns the old code for a path it has seen
    before, even after the file was replaced, so no copy name may ever come back. */
std::mutex copyNamesLock;
std::set<juce::String> copyNamesUsed;

const char* const dylib = ".dylib";
} // namespace

Library::Library (bool isEffect)
    : effect (isEffect)
{
    static_assert (sizeof (exportNames) / sizeof (exportNames[0]) == exportCount);
    setName (isEffect ? "MyEffect" : "MySynth");
    for (int i = 0; i < exportCount; ++i)
        exports[i] = { exportNames[i], nullptr };
}

Library::~Library() = default;

void Library::setName (const char* newName)
{
    if (newName == nullptr)
        return;
    std::strncpy (name, newName, nameCapacity - 1);
    name[nameCapacity - 1] = 0;
}

bool Library::getPath (char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0)
        return false;
    buffer[0] = 0;

    const auto bundle = PluginBundle::find (effect ? "audio.vemo.effect" : "audio.vemo.synth");
    if (bundle == juce::File())
        return false;

    // The bundle's own path, cut at its last '/', leaves the folder that holds it.
    const auto location = bundle.getFullPathName().toStdString();
    std::strncpy (buffer, location.c_str(), (size_t) size - 1);
    buffer[size - 1] = 0;
    if (auto* slash = std::strrchr (buffer, '/'))
        *slash = 0;
    return true;
}

bool Library::getPluginPath (char* buffer, int size)
{
    if (!getPath (buffer, size))
        return false;
    const std::string folder (buffer);
    if (std::snprintf (buffer, (size_t) size, "%s/%s.dylib", folder.c_str(), name) < 0)
        return false;
    return FileOperations::exists (buffer);
}

juce::String Library::nextCopyName (const juce::String& libraryPath)
{
    // Only a ".dylib" that ends the file name is the suffix; a folder may carry it in its name.
    const auto stem =
        libraryPath.endsWith (dylib) ? libraryPath.dropLastCharacters ((int) std::strlen (dylib)) : libraryPath;
    std::lock_guard<std::mutex> guard (copyNamesLock);
    for (;;)
    {
        char copy[pathCapacity];
        const int length = std::snprintf (copy, sizeof (copy), "%s%d.dylib", stem.toRawUTF8(), copies++);
        if (length < 0 || length >= (int) sizeof (copy))
            return {}; // a cut name could repeat; such a path is refused

        const juce::String candidate (copy);
        if (FileOperations::exists (copy) || copyNamesUsed.count (candidate) != 0)
            continue;
        copyNamesUsed.insert (candidate);
        return candidate;
    }
}

bool Library::copyTo (const juce::String& copy, std::string& refused) const
{
    std::string why;
    if (copy.isEmpty())
        why = "a numbered copy of " + path.toStdString() + " would not fit in " + std::to_string (pathCapacity)
              + " bytes";
    else if (FileOperations::copyFile (path.toRawUTF8(), copy.toRawUTF8(), &why))
        return true;
    refused += why + "\n";
    return false;
}

bool Library::load (const char* libraryPath)
{
    close();
    setError (none);
    path = juce::String (libraryPath);

    // The copy goes beside the library. Where this user may not write, as in a system-wide install,
    // it goes into a fresh folder that only this user may enter, so that nobody can change the
    // file between the copy and the load.
    std::string refused, privateFolder;
    auto copy = nextCopyName (path);
    if (!copyTo (copy, refused))
    {
        copy.clear();
        std::string noFolder;
        privateFolder = FileOperations::makePrivateFolder (noFolder);
        if (privateFolder.empty())
            refused += noFolder + "\n";
        else if (auto inside =
                     nextCopyName (juce::String (privateFolder) + "/" + path.fromLastOccurrenceOf ("/", false, false));
                 copyTo (inside, refused))
            copy = inside;
    }

    if (copy.isNotEmpty())
    {
        handle = DynamicLibrary::open (copy.toRawUTF8());
        FileOperations::removeFile (copy.toRawUTF8());
    }
    if (!privateFolder.empty())
        FileOperations::removeFolder (privateFolder.c_str());

    if (copy.isEmpty())
    {
        // The loader was never asked, so its text would speak of a file that was never made.
        report ("Could not copy library (%s.dylib): \n%s", name, refused.c_str());
        return false;
    }
    if (handle == nullptr)
    {
        report ("Could not find library (%s.dylib): \n%s", name, DynamicLibrary::lastError().c_str());
        return false;
    }

    for (auto& e : exports)
        e.address = DynamicLibrary::symbol (handle, e.function);
    consoleLock = static_cast<vorla::Lock*> (DynamicLibrary::symbol (handle, vorla::Console::lockSymbol));
    return true;
}

void Library::report (const char* format, ...) const
{
    // Formatted into the stack, as the render thread reports here too; a text that does not fit
    // is cut, but its line still ends.
    char text[2048];
    va_list args;
    va_start (args, format);
    const int length = std::vsnprintf (text, sizeof (text), format, args);
    va_end (args);
    if (length < 0)
        return;
    const auto used = std::min ((size_t) length, sizeof (text) - 1);
    std::fputs (text, stdout);
    if (used == 0 || text[used - 1] != '\n')
        std::fputc ('\n', stdout);
    std::fflush (stdout);
}

void Library::close()
{
    if (handle == nullptr)
        return;
    const bool closed = DynamicLibrary::close (handle);
    handle = nullptr;
    for (auto& e : exports)
        e.address = nullptr;
    consoleLock = nullptr;
    if (!closed)
        WarningBox::show ("ERROR", "Failed to unload plugin");
}

vorla::Lock& Library::getConsoleLock() const noexcept
{
    return consoleLock != nullptr ? *consoleLock : vorla::Console::_lock;
}

void* Library::lookUp (const char* function) const noexcept
{
    for (auto& e : exports)
        if (std::strcmp (e.function, function) == 0)
        {
            if (e.address == nullptr)
                DynamicLibrary::symbol (handle, function); // leaves the loader's text for the message
            return e.address;
        }
    return DynamicLibrary::symbol (handle, function);
}

void Library::reportCrash (const char* displayName, const char* what) const
{
    report ("Crash in %s() function (%s): %s\n", displayName, name, what);
}

int Library::getVersion()
{
    using Function = int (*)();
    auto* f = reinterpret_cast<Function> (lookUp ("getVersion"));
    if (f == nullptr)
        return 0;
    int version = 0;
    if (!guardedCall ("getVersion", [&] { version = f(); }))
        setError (crashed);
    return version;
}

void* Library::create (const char* function, const char* missingFormat, bool missingIsAnError, float sampleRate)
{
    using Function = void* (*) (float);
    auto* f = reinterpret_cast<Function> (lookUp (function));
    if (f == nullptr)
    {
        report (missingFormat, name, DynamicLibrary::lastError().c_str());
        if (missingIsAnError)
            setError (createFailed);
        return nullptr;
    }
    void* object = nullptr;
    if (!guardedCall (function, [&] { object = f (sampleRate); }))
        setError (createFailed);
    return object;
}

MiniPlugin::Synth* Library::createSynth (float sampleRate)
{
    effect = false;
    // A synth library without its create function leaves no error: the voices play their sine.
    return static_cast<MiniPlugin::Synth*> (
        create ("synthCreate", "Could not load synth (%s):\n %s", false, sampleRate));
}

MiniPlugin::Effect* Library::createEffect (float sampleRate)
{
    effect = true;
    return static_cast<MiniPlugin::Effect*> (
        create ("effectCreate", "Could not create effect (%s):\n %s", true, sampleRate));
}

void Library::destroy (MiniPlugin::Effect* object)
{
    const char* function = effect ? "effectDestroy" : "synthDestroy";
    try
    {
        using Function = void (*) (MiniPlugin::Effect*);
        auto* f = reinterpret_cast<Function> (lookUp (function));
        if (f == nullptr)
        {
            report (effect ? "Could not destroy effect (%s):\n %s" : "Could not destroy synth (%s):\n %s", name,
                    DynamicLibrary::lastError().c_str());
            setError (destroyFailed);
            return;
        }
        f (object);
    }
    catch (...)
    {
        setError (destroyFailed);
    }
}

Library::Error Library::getDebugData (void* object, const float** audio, int* count, void** graph, void** console) const
{
    if (handle == nullptr)
        return notFound;

    using Function = int (*) (void*, const float**, int*, void**, void**);
    auto* f = reinterpret_cast<Function> (lookUp ("getDebugData"));
    if (f == nullptr)
    {
        report ("Could not find getDebugData() function (%s):\n %s", name, DynamicLibrary::lastError().c_str());
        return crashed;
    }
    try
    {
        return f (object, audio, count, graph, console) == 0 ? none : crashed;
    }
    catch (...)
    {
        report ("Crash in getDebugData() function (%s)\n", name);
    }
    return crashed;
}

bool Library::isPlugin (const char* file) const
{
    if (file == nullptr)
        return false;
    // Only the file's own name counts: a folder may carry ".dylib" in its name.
    const char* slash = std::strrchr (file, '/');
    if (std::strstr (slash != nullptr ? slash + 1 : file, dylib) == nullptr)
        return false;
    void* probe = DynamicLibrary::open (file);
    if (probe == nullptr)
        return false;
    const bool accepted = DynamicLibrary::symbol (probe, effect ? "effectCreate" : "synthCreate") != nullptr;
    DynamicLibrary::close (probe);
    return accepted;
}

void Library::listPlugins (juce::StringArray& list) const
{
    list.clear();
    char folder[pathCapacity];
    if (!getPath (folder, sizeof (folder)))
        return;

    std::vector<std::string> entries;
    if (!FileOperations::listFolder (folder, entries))
        return;

    for (auto& entry : entries)
    {
        if (entry.empty() || entry[0] == '.')
            continue;
        char candidate[pathCapacity];
        // A path that does not fit is cut at the buffer's end.
        if (std::snprintf (candidate, sizeof (candidate), "%s/%s", folder, entry.c_str()) < 0)
            continue;
        const auto dot = entry.rfind ('.');
        if (dot != std::string::npos && isPlugin (candidate))
            list.add (juce::String (entry.substr (0, dot)));
    }
}
