/*
 * Unpacks the starter archive into a temporary folder, builds its projects with clang++ and
 * renders sound through the engine. A build turns a Project into clang++ steps that share one set
 * of flags, then moves the finished library into the plug-ins folder, where a Render loads it by
 * name. That folder is process-wide state: the kit's constructor points the engine at it and the
 * destructor undoes this, so a Render that needs a built library has to be made while the kit
 * exists.
 */
#include "tests/vorla/MiniPluginKit.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "platform/PluginBundle.h"
#include "platform/Toolchain.h"

#include <regex>

namespace
{
juce::String relative (const juce::File& target, const juce::File& from) { return target.getRelativePathFrom (from); }

juce::StringArray list (std::initializer_list<juce::String> items)
{
    juce::StringArray a;
    for (auto& item : items)
        a.add (item);
    return a;
}

// Works on the source text alone. The bases argument is a regex fragment, and the pattern sees
// only the first base after the colon: "(Stereo::|Mono::)?Synth" matches "class A : public
// Stereo::Synth" and "struct A : Synth", while the closing word boundary rejects "SynthBase".
bool derivesFrom (const juce::String& text, const char* bases)
{
    const std::regex test (std::string (R"(\b(class|struct)\s+\w+\s*:\s*(public|protected)?\s*)") + bases + R"(\b)");
    return std::regex_search (text.toStdString(), test);
}
} // namespace

MiniPluginKit::MiniPluginKit()
    : base (juce::File::createTempFile ("vorla-kit").withFileExtension ({}))
{
    base.createDirectory();
    plugins().createDirectory();
    PluginBundle::useBundleAt (plugins().getChildFile ("Kit.vst3"));

    juce::ZipFile archive (juce::File (VEMO_STARTER_ZIP));
    archive.uncompressTo (root(), false);

    // The engine loads its default mini plugin at once, so the ones the build made go first.
    for (auto name : { "MySynth.dylib", "MyEffect.dylib" })
        juce::File (VEMO_PLUGINS_DIR).getChildFile (name).copyFileTo (plugins().getChildFile (name));
}

MiniPluginKit::~MiniPluginKit()
{
    // The engine is pointed away from the folder before the folder is deleted.
    PluginBundle::useBundleAt ({});
    base.deleteRecursively();
}

std::vector<MiniPluginKit::Project> MiniPluginKit::projects() const
{
    std::vector<Project> found;
    for (const auto& entry : juce::RangedDirectoryIterator (src(), true, "*.k;*.h"))
    {
        const auto file = entry.getFile();
        // A C++ synth keeps its note class in files such as MySynthNote.h, which belong to that
        // synth and are no project of their own.
        if (file.getFileNameWithoutExtension().endsWith ("Note"))
            continue;
        const auto text = file.loadFileAsString();
        Project p;
        // Without the extension, MySynth.k and MySynth.h both give "MySynth", so only the vorla
        // flag tells the two apart.
        p.relativeName = relative (file.withFileExtension ({}), src());
        p.vorla = file.hasFileExtension ("k");
        p.synth = derivesFrom (text, p.vorla ? "(Stereo::|Mono::)?Synth" : "(DSP|MiniPlugin)::Synth");
        if (p.synth || derivesFrom (text, p.vorla ? "(Stereo::|Mono::)?Effect" : "(DSP|MiniPlugin)::Effect"))
            found.push_back (p);
    }
    // Directory order is not fixed, so sorting keeps runs alike. The added letter settles equal
    // names: "MySynthc" sorts before "MySynthk", which puts C++ ahead of Vorla.
    std::sort (found.begin(), found.end(),
               [] (const Project& a, const Project& b)
               { return a.relativeName + (a.vorla ? "k" : "c") < b.relativeName + (b.vorla ? "k" : "c"); });
    return found;
}

juce::StringArray MiniPluginKit::options (const juce::File& folder, const juce::String& name, bool debug) const
{
    const auto include = root().getChildFile ("include");
    juce::StringArray o;
    if (debug)
        o.addArray ({ "-std=c++17", "-v", "-g", "-fdiagnostics-show-template-tree" });
    else
        o.addArray ({ "-std=c++17", "-v", "-g", "-gcodeview", "-O0" });
    // These paths hold only when clang++ runs in the project's folder: from src/examples, the root
    // lies two levels up.
    o.addArray ({ "-I", ".", "-I", relative (root(), folder), "-I", relative (include, folder) });
    if (!debug)
        o.add ("-fexceptions");
    o.addArray ({ "-arch", "x86_64", "-arch", "arm64", "-D_SYS_SIGNAL_H_", "-D_SYS_WAIT_H_", "-DDISABLE_C_HEADERS" });
    if (debug)
        o.add ("-D_DEBUG");
    o.add ("-DPLUGIN_NAME=" + name);
    // Stricter than a user's build: the starter material has to stay free of warnings.
    o.addArray ({ "-Wall", "-Wextra" });
    return o;
}

bool MiniPluginKit::run (const juce::File& folder, const juce::StringArray& arguments, juce::String& output)
{
    // Paths are relative to the project's folder, as in the studio's build.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    if (!folder.setAsCurrentWorkingDirectory())
    {
        output << "no folder " << folder.getFullPathName() << "\n";
        return false;
    }
    // The child inherits the working directory when it starts, so the old one can be restored
    // straight after. The directory belongs to the whole process, so runs must not overlap on
    // several threads.
    juce::StringArray commandLine ("clang++");
    commandLine.addArray (Platform::toolchainArguments (arguments));
    juce::ChildProcess process;
    const bool started = process.start (commandLine);
    previous.setAsCurrentWorkingDirectory();
    if (!started)
    {
        output << "clang++ did not start\n";
        return false;
    }
    // The output is drained before the wait; a compiler that filled the pipe with nobody reading
    // would block and never finish.
    output << process.readAllProcessOutput();
    return process.waitForProcessToFinish (120000) && process.getExitCode() == 0;
}

bool MiniPluginKit::build (const Project& p, bool debug, const juce::String& installAs, juce::String& output)
{
    const auto file = src().getChildFile (p.relativeName);
    const auto folder = file.getParentDirectory();
    const auto name = p.shortName();
    const auto include = root().getChildFile ("include");
    const auto includeObject = include.getChildFile ("include.o");
    const auto opts = options (folder, name, debug);

    // One include.o serves every later build, whatever its project or kind. It keeps the flags of
    // the build that made it, PLUGIN_NAME included.
    if (!includeObject.existsAsFile())
    {
        auto a = list (
            { "-c", relative (include.getChildFile ("include.cpp"), folder), "-o", relative (includeObject, folder) });
        a.addArray (opts);
        if (!run (folder, a, output))
            return false;
    }

    juce::StringArray objects;
    // With no -o, clang++ puts the object in the working directory under the source's base name:
    // include/VSynth.cpp becomes VSynth.o in the project's folder. The object names collected
    // below rely on this.
    auto compile = [&] (const juce::String& source)
    {
        auto a = list ({ "-c", source });
        a.addArray (opts);
        return run (folder, a, output);
    };
    if (p.vorla)
    {
        // The .k file is not passed to clang++; the wrapper is compiled in its place, with the
        // project's name in PLUGIN_NAME.
        const juce::String wrapper = p.synth ? "VSynth" : "VEffect";
        if (!compile (relative (include.getChildFile (wrapper + ".cpp"), folder)))
            return false;
        objects.add (wrapper + ".o");
    }
    else
    {
        if (p.synth && !compile (name + "Note.cpp"))
            return false;
        if (!compile (name + ".cpp"))
            return false;
        objects.add (name + ".o");
        if (p.synth)
            objects.add (name + "Note.o");
    }

    auto link = list ({ "-g", "-Wl", "-shared", "-dll", relative (includeObject, folder) });
    link.addArray (objects);
    link.addArray ({ "-o", name + ".dylib" });
    if (!run (folder, link, output))
        return false;

    // Only the project's own objects go; include.o is not in this list and stays for the next
    // build.
    for (auto& o : objects)
        folder.getChildFile (o).deleteFile();
    const auto built = folder.getChildFile (name + ".dylib");
    // A library already installed under this name is replaced. Different installAs names let
    // several builds of one project stand side by side.
    return built.moveFileTo (plugins().getChildFile (installAs + ".dylib"));
}

//==================================================================================================
Render::Render (IPlugin::Type type, const juce::String& name, double sampleRate)
    : processor (type)
    , rate (sampleRate)
{
    processor.loadMiniPlugin (name.toRawUTF8(), true);
    processor.prepareToPlay (rate, blockSize);
}

bool Render::loaded() const
{
    if (processor.getError() != Library::none)
        return false;
    // A null synth means the effect decides; with neither present, the answer is false.
    if (auto* synth = processor.getSynth())
        return synth->isLoaded();
    return processor.getEffect() != nullptr && processor.getEffect()->isLoaded();
}

std::vector<float> Render::play (double seconds, const std::function<float (int)>& input, const juce::MidiBuffer& midi)
{
    std::vector<float> left;
    const auto total = (size_t) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer events (midi);
    // Only whole blocks are rendered: 0.5 s at 48000 Hz is 24000 samples, so 47 blocks give 24064
    // and the last 64 are cut off. The processor has already run through those, and the next call
    // goes on after them.
    while (left.size() < total)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The index counts from the start of this call, so input begins again at 0 on each
            // play.
            const float x = input ? input ((int) left.size() + i) : 0.0f;
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        processor.processBlock (buffer, events);
        // Without this the same MIDI would be sent again with every block.
        events.clear();
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    left.resize (total);
    return left;
}
