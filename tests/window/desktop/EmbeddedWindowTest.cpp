#include "tests/support/Vst3Host.h"
#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Desktop;

/** The window as a VST3 host sees it: the plug-in's own bundle, copied into a temporary folder
    beside the seven-control mini plugin, loaded through the framework's VST3 host. */
class EmbeddedWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("embedded");
        folder.createDirectory();
        bundle = folder.getChildFile ("WindowProbe.vst3");
        ASSERT_TRUE (juce::File (VEMO_PROBE_BUNDLE).copyDirectoryTo (bundle));

        juce::ChildProcess compiler;
        ASSERT_TRUE (compiler.start (
            juce::StringArray{ "clang++", "-shared", "-fPIC", "-O1", "-std=c++17", "-Wl,-Bsymbolic",
                               "-I" VEMO_SOURCE_DIR, VEMO_SOURCE_DIR "/tests/window/fixtures/SevenControls.cpp", "-o",
                               folder.getChildFile ("MyEffect.dylib").getFullPathName() }));
        const auto output = compiler.readAllProcessOutput();
        ASSERT_EQ (compiler.getExitCode(), 0u) << output;

        juce::String error;
        instance = Vst3Host::load (bundle, 48000.0, 64, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override
    {
        frame = nullptr;
        instance = nullptr;
        folder.deleteRecursively();
    }

    juce::File folder, bundle;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<HostFrame> frame;
};

TEST_F (EmbeddedWindowTest, SizeChangesReachTheHostFrameAndClicksReachTheHost)
{
    frame = std::make_unique<HostFrame> (instance->createEditorIfNeeded(), juce::Point<int> (40, 40));
    auto* view = frame->getContentComponent();
    ASSERT_NE (view, nullptr);

    // The window opens at the size the processor keeps, and its first tick makes it compact; the
    // host's frame follows. Until the frame hands the bundle its run loop, the bundle's framework
    // runs a message thread of its own, so that first tick may have come already.
    const auto opened = view->getBounds().getBottomRight();
    EXPECT_TRUE (opened == juce::Point<int> (640, 310) || opened == juce::Point<int> (400, 250)) << opened.toString();
    ASSERT_TRUE (runUntil ([&] { return view->getWidth() == 400 && view->getHeight() == 250; }));
    ASSERT_TRUE (runUntil ([&] { return holdsWindowOfSize (handleOf (*frame), 400, 250); }));
    auto* window = frame->getPeer();
    ASSERT_TRUE (runUntil ([&] { return isPlaced (*frame); }));

    // The window loads the mini plugin once it is open; the host then learns its controls' names.
    auto* hold = instance->getParameters()[2];
    ASSERT_TRUE (runUntil ([&] { return hold->getName (64) == "Hold"; }));

    // The corner resizer, dragged by the pointer, grows the window up to its compact limits.
    const auto corner = view->getBounds().getBottomRight() - juce::Point<int> (4, 4);
    drag (corner, corner + juce::Point<int> (300, 200), window);
    ASSERT_TRUE (runUntil ([&] { return view->getWidth() == 640 && view->getHeight() == 310; }));
    ASSERT_TRUE (runUntil ([&] { return holdsWindowOfSize (handleOf (*frame), 640, 310); }));

    // "Edit C++" sits in the tab area's lower left corner; it opens the studio, and the host's
    // frame grows to the studio's height.
    const auto edit = juce::Point<int> (400 + 10 + 30, 5 + 293 - 28 + 10);
    click (edit, window);
    ASSERT_TRUE (runUntil ([&] { return view->getHeight() == 650; }));
    EXPECT_EQ (frame->getContentComponent()->getWidth(), 640);
    ASSERT_TRUE (runUntil ([&] { return holdsWindowOfSize (handleOf (*frame), 640, 650); }));

    // A click on the mini plugin's toggle reaches the host as a parameter change.
    const auto toggle = juce::Point<int> (75 * 2 + 20 + 30, 10 + 10);
    click (toggle, window);
    EXPECT_TRUE (runUntil ([&] { return hold->getValue() == 1.0f; }));

    // Closing the view while audio runs leaves the processor working.
    std::atomic<bool> stop{ false };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            while (!stop)
            {
                buffer.clear();
                instance->processBlock (buffer, midi);
            }
        });
    frame = nullptr;
    stop = true;
    audio.join();
}
} // namespace
