// 32 sounding voices through the processor's block, against the same note calls made directly:
// what the host adds around the mini plugin's notes.
#include "benchmarks/Figure.h"
#include "engine/PluginAudioProcessor.h"
#include "platform/PluginBundle.h"
#include "vorla/MiniPluginLayout.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
constexpr int voices = MiniPlugin::maxVoices;
constexpr int frames = 512;
constexpr double rate = 48000.0;
// A round is 50 blocks and there are 15 rounds, so the notes have to sound for 750 timed blocks:
// 750 * 512 / 48000 = 8 seconds of audio.
constexpr int blocksPerRound = 50;
constexpr int rounds = 15;

/** The synth fixture of the engine's tests, compiled here by the real compiler. */
juce::File compileSynth (const juce::File& folder)
{
    // The compiler may name this file relative to the build folder, which holds the plug-ins folder.
    const auto source = juce::File (VEMO_PLUGINS_DIR).getParentDirectory().getChildFile (__FILE__);
    // Three steps up from benchmarks/engine/SynthBench.cpp: engine, benchmarks, then the root that
    // holds tests. An absolute __FILE__ works too, since getChildFile takes an absolute path as it
    // is.
    const auto root = source.getParentDirectory().getParentDirectory().getParentDirectory();
    const auto target = folder.getChildFile ("MySynth.dylib");
    juce::ChildProcess compiler;
    // Passed as separate arguments, so folders with spaces in their names need no quoting.
    const juce::StringArray command{ "clang++",
                                     "-std=c++17",
                                     "-O2",
                                     "-fPIC",
                                     "-shared",
                                     "-Wl,-Bsymbolic",
                                     "-DFIXTURE_SYNTH",
                                     "-I" + root.getFullPathName(),
                                     "-o",
                                     target.getFullPathName(),
                                     root.getChildFile ("tests/engine/fixtures/Fixture.cpp").getFullPathName() };
    if (!compiler.start (command))
        return {};
    // Draining the output before asking for the exit code keeps the compiler from stalling on a
    // full pipe. The text is shown when the compile fails, and the empty File returned then is
    // what the entry tests for.
    const auto output = compiler.readAllProcessOutput();
    if (compiler.getExitCode() != 0)
    {
        std::fprintf (stderr, "%s\n", output.toRawUTF8());
        return {};
    }
    return target;
}

double ticksToMicroseconds (juce::int64 ticks)
{
    return 1.0e6 * (double) ticks / (double) juce::Time::getHighResolutionTicksPerSecond();
}

/** The mini plugin's own functions, called without the host. */
struct DirectNotes
{
    explicit DirectNotes (const juce::File& file)
    {
        library.open (file.getFullPathName());
        // Functions are looked up by name, so nothing checks these signatures: each cast must
        // match the fixture's definition exactly.
        create = reinterpret_cast<void* (*) (float)> (library.getFunction ("synthCreate"));
        destroy = reinterpret_cast<void (*) (void*)> (library.getFunction ("synthDestroy"));
        start = reinterpret_cast<int (*) (void*, int, float)> (library.getFunction ("noteOnStart"));
        render = reinterpret_cast<int (*) (void*, float**, int, bool*)> (library.getFunction ("noteProcess"));
        process = reinterpret_cast<int (*) (void*, const float**, float**, int)> (library.getFunction ("synthProcess"));
        // Returning here leaves object null, which is how the entry learns that the direct side
        // cannot run.
        if (create == nullptr || start == nullptr || render == nullptr || process == nullptr)
            return;
        object = create ((float) rate);
        // The offset counts bytes, hence the cast to char*. At that place the object holds an
        // array of pointers to its notes, and the layout header must agree with the library
        // compiled above.
        auto* notes = reinterpret_cast<void**> (static_cast<char*> (object) + MiniPlugin::notesOffset);
        for (int j = 0; j < voices; ++j)
        {
            note[j] = notes[j];
            // The same pitches and velocity as the MIDI events sent to the processor; with 32
            // voices, 40 to 71. A change on one side must be made on the other, or the two no
            // longer play the same notes.
            start (note[j], 40 + j, 0.3f);
        }
    }

    // The body runs before the members are destroyed, so the library is still loaded when its
    // destroy function is called.
    ~DirectNotes()
    {
        if (object != nullptr)
            destroy (object);
    }

    // Renders the notes one by one into scratch, sums them in mix and sends the sum through the
    // synth's own process into out. What a note reports in active is not used: all voices are
    // rendered in every block, so the work does not shrink if one ends.
    void block()
    {
        mix.clear();
        for (int j = 0; j < voices; ++j)
        {
            bool active = false;
            render (note[j], const_cast<float**> (scratch.getArrayOfWritePointers()), frames, &active);
            // The buffers have three channels, but the first two alone are mixed; the third one of
            // mix stays silent.
            for (int c = 0; c < 2; ++c)
                mix.addFrom (c, 0, scratch, c, 0, frames);
        }
        process (object, const_cast<const float**> (mix.getArrayOfReadPointers()),
                 const_cast<float**> (out.getArrayOfWritePointers()), frames);
    }

    juce::DynamicLibrary library;
    void* (*create) (float) = nullptr;
    void (*destroy) (void*) = nullptr;
    int (*start) (void*, int, float) = nullptr;
    int (*render) (void*, float**, int, bool*) = nullptr;
    int (*process) (void*, const float**, float**, int) = nullptr;
    // Null until the library has loaded and the synth exists. The note pointers below come from
    // inside this object, so they are valid only as long as it is.
    void* object = nullptr;
    void* note[voices] = {};
    juce::AudioBuffer<float> scratch{ 3, frames }, mix{ 3, frames }, out{ 3, frames };
};

// Times one round and returns its mean per block in microseconds: 50 blocks in 5000 us give 100.
// The minimum taken here sees a single value; choosing the fastest of the rounds is left to the
// caller.
template <typename Block>
double fastestRound (Block&& block)
{
    double best = std::numeric_limits<double>::max();
    const auto t0 = juce::Time::getHighResolutionTicks();
    for (int b = 0; b < blocksPerRound; ++b)
        block();
    best = std::min (best, ticksToMicroseconds (juce::Time::getHighResolutionTicks() - t0) / blocksPerRound);
    return best;
}

// Construction merely registers the lambda; the compile and the measurement happen when main calls
// it.
const Figures::Entry
    entry ("engine/synth 32 voices",
           []
           {
               std::vector<Figure> figures;
               const auto folder =
                   juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("bench", "");
               folder.createDirectory();
               const auto library = compileSynth (folder);
               if (library == juce::File())
               {
                   folder.deleteRecursively();
                   return figures;
               }

               // Places the bundle path beside the compiled library in the scratch folder, before
               // the processor is created.
               PluginBundle::useBundleAt (folder.getChildFile ("Orvane.vst3"));
               double throughHost = std::numeric_limits<double>::max(), direct = throughHost;
               {
                   // Lives in an inner scope, so that the processor and the direct library are
                   // gone before the bundle path is reset and the folder deleted.
                   PluginAudioProcessor processor (IPlugin::Synth);
                   processor.setRateAndBufferSizeDetails (rate, frames);
                   processor.prepareToPlay (rate, frames);
                   juce::AudioBuffer<float> buffer (2, frames);
                   juce::MidiBuffer midi;
                   for (int j = 0; j < voices; ++j)
                       midi.addEvent (juce::MidiMessage::noteOn (1, 40 + j, 0.3f), 0);
                   buffer.clear();
                   // This untimed block carries the note-ons. The events are cleared after it, so
                   // that the timed blocks go on with sounding voices instead of starting them
                   // again.
                   processor.processBlock (buffer, midi);
                   midi.clear();

                   DirectNotes notes (library);
                   if (notes.object != nullptr)
                   {
                       // Interleaved rounds, so that both sides see the same machine; the fastest round counts.
                       for (int r = 0; r < rounds; ++r)
                       {
                           throughHost = std::min (throughHost, fastestRound (
                                                                    [&]
                                                                    {
                                                                        // processBlock works in place, so the last block's
                                                                        // output is wiped first. That cost counts for the
                                                                        // host, as clearing mix counts for the direct side.
                                                                        buffer.clear();
                                                                        processor.processBlock (buffer, midi);
                                                                    }));
                           direct = std::min (direct, fastestRound ([&] { notes.block(); }));
                       }
                       // When either side failed to play its notes the figure shows as missed.
                       const float host = buffer.getMagnitude (0, frames), own = notes.out.getMagnitude (0, frames);
                       // Written as a negated "all good" test, so that a NaN fails it like silence
                       // does. Infinity over any floor exceeds the target, and the table shows
                       // MISSED.
                       if (!(std::isfinite (host) && host > 0.0f && std::isfinite (own) && own > 0.0f))
                           throughHost = std::numeric_limits<double>::infinity();
                       // The host may add a tenth: direct calls of 200 us a block allow 220 us
                       // through processBlock.
                       figures.push_back ({ "engine: 32 voices, 512 frames, processBlock vs direct note calls", "us",
                                            throughHost, direct, 1.10 });
                   }
               }
               PluginBundle::useBundleAt ({});
               folder.deleteRecursively();
               return figures;
           });
} // namespace
