// The plug-in window opened and closed again and again through the built bundle while the audio
// thread plays, with the mini plugin rebuilt between openings, as a user who goes back and forth
// between host and studio does.
#include "tests/plugin/InstalledBundle.h"
#include "tests/stress/HostChunk.h"
#include "tests/stress/HostWindow.h"
#include "tests/stress/OpenFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>

namespace
{
constexpr int maxBlock = 512;
constexpr float level = 0.25f;

struct Build
{
    const char* deliverable;
    const char* miniPlugin;
    /** The builds a rebuild alternates between, and the name each gives its first control. */
    std::vector<std::pair<const char*, const char*>> fixtures;

    friend void PrintTo (const Build& b, std::ostream* os) { *os << b.deliverable; }
};

const Build builds[] = {
    { "Tuvane", "MyEffect", { { "Effect", "Volume" }, { "BareEffect", "Gain (dB)" } } },
    { "Orvane", "MySynth", { { "Synth", "Volume" } } },
};

/** Stops and joins the audio threads when the test ends, also when an assertion ends it early. */
struct Joined
{
    ~Joined()
    {
        stop = true;
        for (auto* t : threads)
            if (t->joinable())
                t->join();
    }

    std::atomic<bool>& stop;
    std::vector<std::thread*> threads;
};

/** Every file below `folder` with its contents. */
std::map<juce::String, juce::String> filesBelow (const juce::File& folder)
{
    std::map<juce::String, juce::String> files;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true))
        files[f.getRelativePathFrom (folder)] = f.loadFileAsString();
    return files;
}

class WindowStressTest : public testing::TestWithParam<Build>
{
};

TEST_P (WindowStressTest, TheWindowComesAndGoesAndEachOpeningPlaysTheNewBuild)
{
    const auto& b = GetParam();
    const InstalledBundle installed (b.deliverable, b.fixtures[0].first, b.miniPlugin);
    juce::String error;
    auto instance = installed.load (48000.0, maxBlock, error);
    ASSERT_NE (instance, nullptr) << error;
    auto& first = *instance->getParameters()[0];
    const bool isSynth = juce::String (b.deliverable) == "Orvane";
    const auto projects =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");

    std::atomic<bool> stop{ false }, bad{ false };
    std::atomic<long> blocks{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, maxBlock);
            juce::MidiBuffer midi;
            for (int k = 0; !stop; ++k)
            {
                const int n = (k * 37) % (maxBlock + 1); // the empty block too
                buffer.setSize (2, n, false, false, true);
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (c), isSynth ? 0.0f : level, n);
                if (isSynth && k % 16 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k % 24, (juce::uint8) 100), 0);
                if (isSynth && k % 16 == 8)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                instance->processBlock (buffer, midi);
                midi.clear();
                const float limit = isSynth ? 32.0f * 3.0f : 2.0f * level;
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        if (!(std::abs (buffer.getSample (c, i)) <= limit))
                            bad = true;
                ++blocks;
            }
        });
    const Joined joined{ stop, { &audio } };
    const auto blocksPass = [&] (long count)
    {
        const long seen = blocks;
        return HostWindow::runUntil ([&] { return blocks >= seen + count; });
    };

    int descriptors = 0, mapped = 0;
    std::map<juce::String, juce::String> saved;
    for (int k = 0; k < 12; ++k)
    {
        // A rebuild writes the new library over the old one while the window is closed.
        const auto& [fixture, name] = b.fixtures[(size_t) k % b.fixtures.size()];
        juce::File (VEMO_FIXTURES_DIR)
            .getChildFile (juce::String (fixture) + ".dylib")
            .copyFileTo (installed.folder.getChildFile (juce::String (b.miniPlugin) + ".dylib"));

        // A restored state may ask for any window size; the window still opens at one it can show.
        if (k % 4 == 3)
        {
            const auto size =
                k % 8 == 3 ? R"(uiWidth="100000000" uiHeight="-40")" : R"(uiWidth="0" uiHeight="2147483647")";
            const auto chunk = HostChunk::chunkFor (HostChunk::componentFromXml (
                juce::String ("<MYPLUGINSETTINGS plugin=\"") + b.miniPlugin + "\" " + size + "/>"));
            instance->setStateInformation (chunk.getData(), (int) chunk.getSize());
        }

        auto window = std::make_unique<HostWindow> (instance->createEditorIfNeeded());
        ASSERT_NE (window->getContentComponent(), nullptr) << k;
        const auto* view = window->getContentComponent();
        const int resizesAtOpening = window->resizesByPlugin;
        EXPECT_TRUE (view->getWidth() >= 100 && view->getWidth() <= 8192 && view->getHeight() >= 100
                     && view->getHeight() <= 8192)
            << k << ": " << view->getWidth() << " x " << view->getHeight();
        // The window loads the mini plugin once it is open, and the host learns its controls.
        ASSERT_TRUE (HostWindow::runUntil ([&] { return first.getName (32) == name; })) << k << " " << name;
        ASSERT_TRUE (blocksPass (4)) << "the audio thread stopped while the window opened";
        // Every size the state above asks for is refused, so the window opened at the size it
        // keeps. Resizing itself all the same, unasked, it would leave the host's embedding a
        // callback for each change that a window closed meanwhile does not survive.
        EXPECT_EQ (window->resizesByPlugin, resizesAtOpening) << k << ": the plug-in resized its open window unasked";
        if (k % 4 == 1)
        {
            // Closed, and opened again at once.
            window = nullptr;
            window = std::make_unique<HostWindow> (instance->createEditorIfNeeded());
            ASSERT_TRUE (HostWindow::runUntil ([&] { return first.getName (32) == name; })) << k;
        }
        EXPECT_FALSE (window->resizedOffThread) << "the plug-in resized the host's window from its own thread";
        window = nullptr;
        ASSERT_TRUE (blocksPass (4)) << "the audio thread stopped while the window closed";

        if (k == 1)
        {
            descriptors = OpenFiles::descriptors();
            mapped = OpenFiles::mappedBelow (installed.folder);
            saved = filesBelow (projects);
        }
    }
    stop = true;
    audio.join();
    EXPECT_FALSE (bad) << "a block came out with a value no control allows";
    EXPECT_EQ (OpenFiles::descriptors(), descriptors);
    EXPECT_EQ (OpenFiles::mappedBelow (installed.folder), mapped);
    EXPECT_FALSE (saved.empty()) << "the window never set up the projects";
    EXPECT_TRUE (filesBelow (projects) == saved) << "a saved source changed or went missing";
    const auto left = installed.folder.findChildFiles (juce::File::findFiles, false, "*.dylib");
    ASSERT_EQ (left.size(), 1) << "a private copy of the mini plugin was left behind";
}

TEST_P (WindowStressTest, TwoInstancesOpenTheirWindowsTogetherAndCloseThemInEitherOrder)
{
    const auto& b = GetParam();
    const InstalledBundle installed (b.deliverable, b.fixtures[0].first, b.miniPlugin);
    std::unique_ptr<juce::AudioPluginInstance> instances[2];
    for (auto& instance : instances)
    {
        juce::String error;
        instance = installed.load (44100.0, maxBlock, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    std::atomic<bool> stop{ false };
    std::atomic<long> blocks[2] = { { 0 }, { 0 } };
    std::vector<std::thread> audio;
    for (int i = 0; i < 2; ++i)
        audio.emplace_back (
            [&, i]
            {
                juce::AudioBuffer<float> buffer (2, maxBlock);
                juce::MidiBuffer midi;
                for (int k = 0; !stop; ++k)
                {
                    buffer.setSize (2, 1 + (k * 31 + i) % maxBlock, false, false, true);
                    buffer.clear();
                    instances[i]->processBlock (buffer, midi);
                    ++blocks[i];
                }
            });
    const Joined joined{ stop, { &audio[0], &audio[1] } };

    for (int k = 0; k < 6; ++k)
    {
        std::unique_ptr<HostWindow> windows[2];
        for (int i = 0; i < 2; ++i)
            windows[i] = std::make_unique<HostWindow> (instances[i]->createEditorIfNeeded());
        for (auto& instance : instances)
        {
            auto& first = *instance->getParameters()[0];
            ASSERT_TRUE (HostWindow::runUntil ([&] { return first.getName (32) == b.fixtures[0].second; })) << k;
        }
        const long seen[2] = { blocks[0], blocks[1] };
        ASSERT_TRUE (HostWindow::runUntil ([&] { return blocks[0] > seen[0] + 2 && blocks[1] > seen[1] + 2; }));
        for (auto& window : windows)
            EXPECT_FALSE (window->resizedOffThread) << k;
        windows[k % 2] = nullptr;
        ASSERT_TRUE (HostWindow::runUntil ([&] { return blocks[k % 2] > seen[k % 2] + 4; }));
        windows[1 - k % 2] = nullptr;
    }
    stop = true;
    for (auto& t : audio)
        t.join();
    const auto left = installed.folder.findChildFiles (juce::File::findFiles, false, "*.dylib");
    EXPECT_EQ (left.size(), 1) << "a private copy of the mini plugin was left behind";
}

INSTANTIATE_TEST_SUITE_P (Builds, WindowStressTest, testing::ValuesIn (builds),
                          [] (const auto& info) { return std::string (info.param.deliverable); });
} // namespace
