#include "tests/vorla/MiniPluginKit.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "vorla/Buffer.h"
#include "vorla/Console.h"
#include "vorla/Graph.h"
#include "vorla/MiniPluginLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <dlfcn.h>
#include <limits>
#include <set>

namespace
{
bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

float peak (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

/** The fundamental of a steady stretch, by autocorrelation: the shortest lag that correlates
    nearly as well as the best one, so a strong second harmonic cannot halve the answer. */
double pitchOf (const std::vector<float>& x, size_t from, size_t length, double rate)
{
    const int shortest = (int) (rate / 2000.0), longest = (int) (rate / 50.0);
    std::vector<double> r ((size_t) longest + 1, 0.0);
    double best = 0.0;
    for (int lag = shortest; lag <= longest; ++lag)
    {
        double sum = 0.0, energy = 0.0;
        for (size_t i = from; i < from + length; ++i)
        {
            sum += (double) x[i] * x[i + (size_t) lag];
            energy += (double) x[i] * x[i];
        }
        r[(size_t) lag] = energy > 0.0 ? sum / energy : 0.0;
        best = std::max (best, r[(size_t) lag]);
    }
    for (int lag = shortest + 1; lag < longest; ++lag)
        if (r[(size_t) lag] >= 0.9 * best && r[(size_t) lag] >= r[(size_t) lag - 1]
            && r[(size_t) lag] >= r[(size_t) lag + 1])
            return rate / lag;
    return 0.0;
}

juce::MidiBuffer noteOn (int note)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return m;
}

juce::MidiBuffer noteOff (int note)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    return m;
}

std::function<float (int)> sine (double hz, double rate, int samples = INT_MAX)
{
    return [=] (int i) { return i < samples ? 0.5f * (float) std::sin (2.0 * M_PI * hz * i / rate) : 0.0f; };
}

/** What the host looks up in a library of each kind. */
const std::vector<const char*> synthFunctions{ "getVersion",          "synthCreate",    "synthDestroy",
                                               "synthProcess",        "synthOnControl", "synthOnPreset",
                                               "noteOnStart",         "noteOnStop",     "noteOnPitchWheel",
                                               "noteOnControlChange", "noteProcess",    "getDebugData" };
const std::vector<const char*> effectFunctions{ "getVersion",      "effectCreate",   "effectDestroy", "effectProcess",
                                                "effectOnControl", "effectOnPreset", "getDebugData" };

/** Effects whose sound goes on after their input stops. */
const std::set<juce::String> effectsWithTail{ "MyEffect", "examples/Hall" };

juce::String label (const MiniPluginKit::Project& p, bool debug)
{
    return p.relativeName + (p.vorla ? " (Vorla" : " (C++") + (debug ? ", debug)" : ", release)");
}
} // namespace

class MiniPluginKitTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { kit = new MiniPluginKit(); }
    static void TearDownTestSuite()
    {
        delete kit;
        kit = nullptr;
    }

    static MiniPluginKit* kit;
};

MiniPluginKit* MiniPluginKitTest::kit = nullptr;

TEST_F (MiniPluginKitTest, ArchiveHoldsTheLibraryTheTemplatesAndTheExamples)
{
    const auto root = kit->root();
    for (auto path :
         { "include/include.cpp", "include/VSynth.cpp", "include/VSynth.h", "include/VEffect.cpp", "include/VEffect.h",
           "include/vorla/Vorla.h", "include/vorla/MiniPlugin.h", "include/vorla/Vorla.cpp", "src/MySynth.k",
           "src/MySynth.cpp", "src/MySynth.h", "src/MySynthNote.cpp", "src/MySynthNote.h", "src/MyEffect.k",
           "src/MyEffect.cpp", "src/MyEffect.h" })
        EXPECT_TRUE (root.getChildFile (path).existsAsFile()) << path;

    int examples = 0;
    for (auto& p : kit->projects())
        examples += p.relativeName.startsWith ("examples/") ? 1 : 0;
    EXPECT_GE (examples, 4);
}

// Every project of the archive, in every kind of build, over one include.o that the first build
// made: it compiles without a warning, reports its kind of build, lets the host find its console
// lock, and makes a sound the engine can use.
TEST_F (MiniPluginKitTest, EveryProjectBuildsCleanlyAndSounds)
{
    const auto projects = kit->projects();
    ASSERT_GE (projects.size(), 8u);
    int built = 0;
    for (bool debug : { true, false })
        for (auto& p : projects)
        {
            SCOPED_TRACE (label (p, debug));
            const juce::String installed = "Built" + juce::String (++built);
            juce::String output;
            ASSERT_TRUE (kit->build (p, debug, installed, output)) << output;
            EXPECT_FALSE (output.contains ("warning:")) << output;

            const auto file = kit->plugins().getChildFile (installed + ".dylib");
            void* handle = dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (handle, nullptr) << dlerror();
            EXPECT_NE (dlsym (handle, vorla::Console::lockSymbol), nullptr);
            for (auto* function : p.synth ? synthFunctions : effectFunctions)
                EXPECT_NE (dlsym (handle, function), nullptr) << function;
            dlclose (handle);

            // 48 kHz, not the library's 44.1 kHz default: the pitch shows that the host's rate arrived.
            Render render (p.synth ? IPlugin::Synth : IPlugin::Effect, installed, 48000.0);
            ASSERT_TRUE (render.loaded());
            const int version =
                p.synth ? render.processor.getSynth()->getVersion() : render.processor.getEffect()->getVersion();
            EXPECT_EQ ((version & Plugin<MiniPlugin::Effect>::debugBuildBit) != 0, debug);

            if (p.synth)
            {
                const auto held = render.play (0.6, {}, noteOn (69));
                ASSERT_TRUE (allFinite (held));
                ASSERT_GT (peak (held, 12000), 0.01f);
                EXPECT_NEAR (pitchOf (held, 12000, 8192, render.rate), 440.0, 440.0 * 0.02);

                // After the release it falls silent, and stays so.
                bool silent = false;
                auto tail = render.play (0.1, {}, noteOff (69));
                for (int block = 0; block < 200 && !silent; ++block)
                {
                    silent = peak (tail) == 0.0f;
                    tail = render.play (0.1);
                }
                EXPECT_TRUE (silent) << "still sounding 20 s after the release";
                EXPECT_EQ (peak (render.play (0.5)), 0.0f);
            }
            else
            {
                const auto out = render.play (0.5, sine (220.0, render.rate));
                ASSERT_TRUE (allFinite (out));
                EXPECT_GT (peak (out, 4800), 0.05f);
                if (effectsWithTail.count (p.relativeName) != 0)
                {
                    Render impulse (IPlugin::Effect, installed, 48000.0);
                    const auto response = impulse.play (1.0, [] (int i) { return i == 0 ? 1.0f : 0.0f; });
                    EXPECT_GT (peak (response, 4800), 0.005f) << "no tail after 100 ms";
                }
            }
        }
}

// Between them the examples show every kind of control, presets, a plot, console text and the
// debug signal.
TEST_F (MiniPluginKitTest, ExamplesShowEveryFeatureOfTheLibrary)
{
    std::set<int> types;
    int presets = 0, plots = 0, consoles = 0, debugSignals = 0, n = 0;
    for (auto& p : kit->projects())
    {
        if (!p.relativeName.startsWith ("examples/"))
            continue;
        SCOPED_TRACE (label (p, false));
        const juce::String installed = "Example" + juce::String (++n);
        juce::String output;
        ASSERT_TRUE (kit->build (p, false, installed, output)) << output;

        Render render (p.synth ? IPlugin::Synth : IPlugin::Effect, installed, 44100.0);
        ASSERT_TRUE (render.loaded());
        IPlugin* plugin = p.synth ? (IPlugin*) render.processor.getSynth() : (IPlugin*) render.processor.getEffect();
        const auto* table = plugin->getParameters();
        for (int i = 0; i < table->count; ++i)
            types.insert (table->controls[i].type);
        presets += plugin->getNumPresets();

        // Step the mini plugin as the render thread does, then take what it offers the studio.
        juce::AudioBuffer<float> in (3, 512), out (3, 512);
        for (int i = 0; i < 512; ++i)
            in.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
        in.copyFrom (1, 0, in, 0, 0, 512);
        if (p.synth)
            render.play (0.1, {}, noteOn (60));
        else
            plugin->process (const_cast<const float**> (in.getArrayOfReadPointers()),
                             const_cast<float**> (out.getArrayOfWritePointers()), 512);
        const float* audio = nullptr;
        vorla::Graph* graph = nullptr;
        vorla::Console* console = nullptr;
        const int count = plugin->getDebugData (&audio, &graph, &console);
        debugSignals += count > 0 && audio != nullptr ? 1 : 0;
        plots += graph != nullptr && graph->data[0].count > 0 ? 1 : 0;
        consoles += console != nullptr && console->length > 0 ? 1 : 0;
    }
    EXPECT_EQ (types, (std::set<int>{ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_GT (presets, 0);
    EXPECT_GT (plots, 0);
    EXPECT_GT (consoles, 0);
    EXPECT_GT (debugSignals, 0);
}

// The first example piece scripts controls 5 to 8 from 0 to 1; the example synth made for it
// must offer dials there in that range, and each must change what is heard.
TEST_F (MiniPluginKitTest, ScriptedControlsOfTheExampleSynthChangeItsSound)
{
    const MiniPluginKit::Project strings{ "examples/Strings", true, true };
    juce::String output;
    ASSERT_TRUE (kit->build (strings, false, "Scripted", output)) << output;

    auto render = [] (int control, float value)
    {
        Render r (IPlugin::Synth, "Scripted", 44100.0);
        EXPECT_TRUE (r.loaded());
        if (control >= 0)
            r.processor.setParameter (control, value);
        return r.play (0.5, {}, noteOn (57));
    };

    Render probe (IPlugin::Synth, "Scripted", 44100.0);
    const auto* table = probe.processor.getSynth()->getParameters();
    ASSERT_GE (table->count, 9);
    for (int c = 5; c <= 8; ++c)
    {
        SCOPED_TRACE (table->controls[c].name);
        EXPECT_EQ (table->controls[c].min, 0.0f);
        EXPECT_EQ (table->controls[c].max, 1.0f);
        const auto low = render (c, 0.0f), high = render (c, 1.0f);
        double difference = 0.0;
        for (size_t i = 0; i < low.size(); ++i)
            difference += std::abs (low[i] - high[i]);
        EXPECT_GT (difference / (double) low.size(), 1e-3);
        EXPECT_GT (peak (low), 0.01f);
    }
}

// The window's "Copy Settings to Clipboard" text is meant to be pasted into a preset list.
TEST_F (MiniPluginKitTest, CopiedSettingsCompileAsAPreset)
{
    const MiniPluginKit::Project tremolo{ "examples/Tremolo", false, true };
    juce::String output;
    ASSERT_TRUE (kit->build (tremolo, false, "Copied", output)) << output;

    Render before (IPlugin::Effect, "Copied", 44100.0);
    ASSERT_TRUE (before.loaded());
    auto* effect = before.processor.getEffect();
    const auto* table = effect->getParameters();
    const int presetsBefore = effect->getNumPresets();

    // Set every control away from its start, then write the text the way the window does.
    for (int i = 0; i < table->count; ++i)
        effect->setParameter ((unsigned) i,
                              table->controls[i].type == MiniPlugin::Menu ? 2.0f : table->controls[i].max);
    juce::String text = "{ \"Copied Preset\", { ";
    std::vector<float> expected;
    for (int i = 0; i < table->count; ++i)
    {
        const auto& c = table->controls[i];
        if (i > 0)
            text << ", ";
        float v = 0.0f;
        if (c.type == MiniPlugin::Dial || c.type == MiniPlugin::Slider || c.type == MiniPlugin::Wheel)
            v = (float) juce::String (c.value, 3).getDoubleValue(), text << juce::String::formatted ("%.03f", c.value);
        else if (c.type == MiniPlugin::Toggle)
            v = c.value != 0.0f ? 1.0f : 0.0f, text << (int) v;
        else if (c.type == MiniPlugin::Menu)
            v = (float) (int) (c.value + 0.01f), text << (int) v;
        else
            text << "0";
        expected.push_back (v);
    }
    text << " } },";

    const auto source = kit->src().getChildFile ("examples/Tremolo.k");
    const auto original = source.loadFileAsString();
    ASSERT_TRUE (original.contains ("Presets presets {"));
    source.replaceWithText (original.replace ("Presets presets {", "Presets presets {\n        " + text));
    const bool rebuilt = kit->build (tremolo, false, "Pasted", output);
    source.replaceWithText (original);
    ASSERT_TRUE (rebuilt) << text << "\n" << output;
    EXPECT_FALSE (output.contains ("warning:")) << output;

    Render after (IPlugin::Effect, "Pasted", 44100.0);
    ASSERT_TRUE (after.loaded());
    auto* pasted = after.processor.getEffect();
    ASSERT_EQ (pasted->getNumPresets(), presetsBefore + 1);
    EXPECT_EQ (pasted->getPresetName (0), "Copied Preset");
    pasted->setCurrentPreset (0);
    for (int i = 0; i < table->count; ++i)
        EXPECT_NEAR (pasted->getParameters()->controls[i].value, expected[(size_t) i], 1e-3) << i;
}

// What the build leaves beside the bundles loads at a first start and makes sound.
TEST_F (MiniPluginKitTest, DefaultMiniPluginsOfTheBuildLoadAndSound)
{
    Render synth (IPlugin::Synth, "MySynth", 44100.0);
    ASSERT_TRUE (synth.loaded());
    EXPECT_GT (peak (synth.play (0.3, {}, noteOn (60))), 0.01f);

    Render effect (IPlugin::Effect, "MyEffect", 44100.0);
    ASSERT_TRUE (effect.loaded());
    EXPECT_GT (peak (effect.play (0.3, sine (330.0, 44100.0))), 0.05f);
}

// "New Project" copies a bundle's templates with the template's name replaced by the new one; the
// copies must build and sound like the templates do.
TEST_F (MiniPluginKitTest, TemplatesOfTheBundlesBuildUnderANewName)
{
    struct Case
    {
        const char* bundle;
        const char* base;
        bool synth;
        bool vorla;
        juce::StringArray suffixes;
    };
    const Case cases[] = {
        { "Orvane", "MySynth", true, true, { ".k" } },
        { "Orvane", "MySynth", true, false, { "Note.cpp", "Note.h", ".cpp", ".h" } },
        { "Tuvane", "MyEffect", false, true, { ".k" } },
        { "Tuvane", "MyEffect", false, false, { ".cpp", ".h" } },
    };
    int n = 0;
    for (auto& c : cases)
    {
        const juce::String name = "Fresh" + juce::String (++n);
        SCOPED_TRACE (name + " from " + c.base);
        const auto resources = juce::File (VEMO_PLUGINS_DIR)
                                   .getChildFile (c.bundle)
                                   .withFileExtension ("vst3")
                                   .getChildFile ("Contents/Resources");
        kit->src().getChildFile ("new").createDirectory();
        for (auto& suffix : c.suffixes)
        {
            const auto text = resources.getChildFile (c.base + suffix).loadFileAsString();
            ASSERT_TRUE (text.isNotEmpty()) << c.base << suffix;
            kit->src().getChildFile ("new/" + name + suffix).replaceWithText (text.replace (c.base, name));
        }

        juce::String output;
        ASSERT_TRUE (kit->build ({ "new/" + name, c.synth, c.vorla }, false, name, output)) << output;
        EXPECT_FALSE (output.contains ("warning:")) << output;
        Render render (c.synth ? IPlugin::Synth : IPlugin::Effect, name, 44100.0);
        ASSERT_TRUE (render.loaded());
        const auto out = c.synth ? render.play (0.3, {}, noteOn (60)) : render.play (0.3, sine (330.0, 44100.0));
        EXPECT_TRUE (allFinite (out));
        EXPECT_GT (peak (out), 0.01f);
    }
}

// A control call with a value outside the control's range leaves the table, and what the mini
// plugin hears, inside it.
TEST_F (MiniPluginKitTest, ControlCallsStayInsideTheControlsRange)
{
    const MiniPluginKit::Project tremolo{ "examples/Tremolo", false, true };
    juce::String output;
    ASSERT_TRUE (kit->build (tremolo, false, "Ranged", output)) << output;
    Render render (IPlugin::Effect, "Ranged", 44100.0);
    ASSERT_TRUE (render.loaded());
    auto* effect = render.processor.getEffect();
    const auto& rate = effect->getParameters()->controls[0];
    ASSERT_STREQ (rate.name, "Rate");

    for (float asked : { 1000.0f, -5.0f, 3.0f })
    {
        effect->onControl (0, asked);
        EXPECT_EQ (effect->getLibrary().getError(), Library::none);
        EXPECT_EQ (rate.value, juce::jlimit (rate.min, rate.max, asked)) << asked;
        EXPECT_TRUE (allFinite (render.play (0.05, sine (220.0, 44100.0))));
    }
}

// The window's pitch wheel reaches every note of a Vorla synth: a full push bends it two semitones.
TEST_F (MiniPluginKitTest, PitchWheelBendsTheNotesOfAVorlaSynth)
{
    Render render (IPlugin::Synth, "MySynth", 44100.0);
    ASSERT_TRUE (render.loaded());
    render.play (0.1, {}, noteOn (69));
    render.processor.onPitchWheel (16383);
    const auto bent = render.play (0.4);
    const double expected = 440.0 * std::pow (2.0, (2.0 * 8191.0 / 8192.0) / 12.0);
    EXPECT_NEAR (pitchOf (bent, 4096, 8192, render.rate), expected, expected * 0.01);
}

// The echo of the starter effect reaches its longest time at the highest rate the host may run,
// in both languages: one second at 192 kHz puts the single repeat of an impulse one second later.
TEST_F (MiniPluginKitTest, TheEchoTemplateRepeatsAfterItsLongestTimeAt192kHz)
{
    constexpr double rate = 192000.0;
    for (bool vorla : { true, false })
    {
        const MiniPluginKit::Project echo{ "MyEffect", false, vorla };
        SCOPED_TRACE (label (echo, false));
        const juce::String installed = vorla ? "LongEchoVorla" : "LongEchoCpp";
        juce::String output;
        ASSERT_TRUE (kit->build (echo, false, installed, output)) << output;
        Render render (IPlugin::Effect, installed, rate);
        ASSERT_TRUE (render.loaded());

        // Time, Feedback, Tone, Mix: the longest time, one repeat, undarkened, at full level.
        for (auto [index, value] :
             { std::pair (0, 1.0f), std::pair (1, 0.0f), std::pair (2, 1.0f), std::pair (3, 1.0f) })
            render.processor.setParameter (index, value);

        const auto out = render.play (1.05, [] (int i) { return i == 0 ? 1.0f : 0.0f; });
        const auto repeat = (size_t) rate + 1; // read before the sample is written
        ASSERT_GT (out.size(), repeat);
        EXPECT_NEAR (out[repeat], 1.0f, 1.0e-6f);
        EXPECT_LT (peak (out, 1, repeat), 1.0e-6f);
        EXPECT_LT (peak (out, repeat + 1), 1.0e-6f);
    }
}

// A delay line read further back than it reaches gives its oldest sample, whatever the number.
TEST (VorlaBuffer, ReadsBetweenSamplesAndNeverPastItsEnds)
{
    vorla::buffer<8> line;
    for (int i = 1; i <= 8; ++i)
        line.write ((float) i); // 8 is the latest, 1 the oldest

    EXPECT_EQ (line.read (0.0f), 8.0f);
    EXPECT_EQ (line.read (2.5f), 5.5f);
    EXPECT_EQ (line.read (7.0f), 1.0f);
    for (float beyond : { 7.5f, 8.0f, 1.0e10f, std::numeric_limits<float>::infinity() })
        EXPECT_EQ (line.read (beyond), 1.0f) << beyond;
    for (float before : { -1.0f, -std::numeric_limits<float>::infinity(), std::nanf ("") })
        EXPECT_EQ (line.read (before), 8.0f) << before;
}
