#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "window/PluginAudioProcessorEditor.h"

#include "tests/support/Heard.h"
#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Desktop;

/** With VEMO_WINDOW_SHOTS naming a folder, each mode is also saved there as a picture. */
void shoot (const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("VEMO_WINDOW_SHOTS", {});
    if (folder.isEmpty())
        return;
    // The picture must show this mode, not the last one painted.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* peer = juce::Desktop::getInstance().getComponent (i)->getPeer())
            peer->performAnyPendingRepaintsNow();
    run ({ "import", "-window", "root", juce::File (folder).getChildFile (name + ".png").getFullPathName() });
}

class WindowModesTest : public testing::TestWithParam<IPlugin::Type>
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("modes");
        folder.createDirectory();
        PluginBundle::useBundleAt (folder.getChildFile (synth() ? "Orvane.vst3" : "Tuvane.vst3"));
        processor = std::make_unique<PluginAudioProcessor> (GetParam());
        HostParameter::addAllTo (*processor);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
    }

    void TearDown() override
    {
        frame = nullptr;
        processor = nullptr;
        PluginBundle::useBundleAt ({});
        folder.deleteRecursively();
    }

    bool synth() const { return GetParam() == IPlugin::Synth; }
    juce::String build() const { return synth() ? "synth" : "effect"; }

    /** Opens the window in a host frame; true once its first tick has sized it and the synth
        build's start-up box about its missing mini plugin is closed. */
    bool open()
    {
        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded());
        editor = dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        return editor != nullptr
               && runUntil (
                   [&]
                   {
                       closeMessageBoxes();
                       return editor->hasStarted() && juce::Desktop::getInstance().getNumComponents() == 1;
                   });
    }

    juce::File folder;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
    PluginAudioProcessorEditor* editor = nullptr;
};

TEST_P (WindowModesTest, CompactTallWideAndFullScreen)
{
    // Compact: whatever size was stored, the first tick makes it 400 x 250, and the tabs lie
    // outside, so no display is fed.
    ASSERT_TRUE (open());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 400, 250));
    EXPECT_EQ (frame->getContentComponent()->getHeight(), 250);
    EXPECT_EQ (editor->getDisplayFlags() & 1, 0);
    EXPECT_EQ (editor->getKeyboard().isVisible(), synth());
    shoot (build() + "-compact");

    // Tall: "Edit C++" opens the studio below the panel and the window grows for it; the host's
    // frame follows.
    editor->setSize (640, 310);

    // Without controls the transport panel frames the row at y 270: from 242.5 in the synth build,
    // where it holds the bar slider too, and from 262.5 in the effect build.
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    const juce::Colour panel (152, 152, 152);
    EXPECT_EQ (picture.getPixelAt (15, 246).getARGB() == panel.getARGB(), synth());
    EXPECT_EQ (picture.getPixelAt (15, 266).getARGB(), panel.getARGB());
    EXPECT_NE (picture.getPixelAt (15, 300).getARGB(), panel.getARGB());

    auto& edit = editor->getEditButton();
    ASSERT_TRUE (runUntil ([&] { return edit.isShowing(); }));
    click (edit);
    ASSERT_TRUE (runUntil ([&] { return editor->getStudio().isVisible(); }));
    EXPECT_EQ (editor->getHeight(), 650);
    // After a click the computer keyboard plays the on-screen one, which only the synth has.
    EXPECT_EQ (editor->getKeyboard().hasKeyboardFocus (false), synth());
    ASSERT_TRUE (runUntil ([&] { return frame->getContentComponent()->getHeight() == 650; }));
    EXPECT_EQ (editor->getTabs().getBounds(), juce::Rectangle<int> (400, 5, 230, 293));
    EXPECT_EQ (editor->getDisplayFlags() & 1, 1);
    EXPECT_EQ (editor->getStudio().getY(), 260 + 47);
    shoot (build() + "-tall");

    // Dragged below 401 the tall window closes its studio again on the next tick.
    editor->setSize (640, 390);
    ASSERT_TRUE (runUntil ([&] { return !editor->getStudio().isVisible(); }));
    EXPECT_EQ (editor->getHeight(), synth() ? 357 : 307);

    // Wide: the studio beside the panel, opened again with "Edit C++".
    click (edit);
    ASSERT_TRUE (runUntil ([&] { return editor->getStudio().isVisible(); }));
    editor->setSize (1280, 640);
    ASSERT_TRUE (runUntil ([&] { return editor->isHorizontal() && editor->getStudio().isVisible(); }));
    EXPECT_EQ (editor->getTabs().getBounds(), juce::Rectangle<int> (400, 5, 240, 293));
    EXPECT_EQ (editor->getStudio().getBounds(), juce::Rectangle<int> (644, 5, 1280 - 649, 630));
    // The layout turns the feed on; the next tick marks the current tab.
    EXPECT_TRUE (
        runUntil ([&] { return editor->getDisplayFlags() == (1 | (2 << editor->getTabs().getCurrentTabIndex())); }));
    shoot (build() + "-wide");

    // Full screen, asked of the window manager: the window fills the screen, the tabs move under
    // the panel and the logo sits on a tag beside them.
    requestFullScreen (handleOf (*frame), true);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    ASSERT_TRUE (runUntil ([&] { return editor->isFullScreen() && editor->getWidth() == screen.getWidth(); }))
        << "full screen " << editor->isFullScreen() << ", width " << editor->getWidth() << ", frame "
        << frame->getWidth();
    ASSERT_TRUE (runUntil ([&] { return editor->getHeight() == screen.getHeight(); }));
    EXPECT_FALSE (editor->getEditButton().isVisible());
    EXPECT_EQ (editor->getTabs().contentHeight, 0);
    EXPECT_EQ (editor->getTabs().getX(), 10);
    if (synth())
    {
        EXPECT_EQ (editor->getKeyboard().getBounds(), juce::Rectangle<int> (10, screen.getHeight() - 40, 385, 35));
    }
    shoot (build() + "-fullscreen");

    requestFullScreen (handleOf (*frame), false);
    ASSERT_TRUE (runUntil ([&] { return !editor->isFullScreen(); }));
    EXPECT_EQ (editor->getWidth(), 1280);
    EXPECT_EQ (editor->getHeight(), 640);
}

TEST_P (WindowModesTest, FullScreenOpensAClosedStudioAndTheWindowKeepsTheScreen)
{
    ASSERT_TRUE (open());
    ASSERT_FALSE (editor->getStudio().isVisible());

    // The screen is taller than 400 and not twice as wide as it is tall, so in full screen the
    // window is not horizontal and shows its studio, though "Edit C++" is hidden there.
    requestFullScreen (handleOf (*frame), true);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    ASSERT_TRUE (runUntil ([&] { return editor->isFullScreen() && editor->getStudio().isShowing(); }))
        << "full screen " << editor->isFullScreen() << ", studio " << editor->getStudio().isVisible();
    const int tick = editor->getTickCount();
    ASSERT_TRUE (runUntil ([&] { return editor->getTickCount() >= tick + 2; }));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, screen.getWidth(), screen.getHeight()));
    EXPECT_FALSE (editor->getEditButton().isVisible());
    EXPECT_EQ (editor->getStudio().getBounds(),
               juce::Rectangle<int> (400, 5, screen.getWidth() - 405, screen.getHeight() - 10));

    // What the window shows at the top of the studio is its light status bar, not the window's
    // darker background.
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto studio = editor->getStudio().getBounds();
    int light = 0;
    for (int x = studio.getX() + 200; x < studio.getX() + 600; ++x)
        light += picture.getPixelAt (x, studio.getY() + 10).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT (light, 360);
    shoot (build() + "-fullscreen-from-compact");

    // Out of full screen the window is tall again and too low for the studio, which closes.
    requestFullScreen (handleOf (*frame), false);
    ASSERT_TRUE (runUntil ([&] { return !editor->isFullScreen() && !editor->getStudio().isVisible(); }));
    EXPECT_EQ (editor->getWidth(), 400);
}

TEST_P (WindowModesTest, TheOpeningWindowLoadsTheRestoredMiniPluginWithItsValues)
{
    // Beside the bundle: the build's default mini plugin, whose one control is "Volume", and
    // "Restored", whose one control is "Level".
    const juce::File fixtures (VEMO_FIXTURES_DIR);
    ASSERT_TRUE (fixtures.getChildFile (synth() ? "Synth.dylib" : "Effect.dylib")
                     .copyFileTo (folder.getChildFile (synth() ? "MySynth.dylib" : "MyEffect.dylib")));
    ASSERT_TRUE (fixtures.getChildFile (synth() ? "SynthLevel.dylib" : "EffectLevel.dylib")
                     .copyFileTo (folder.getChildFile ("Restored.dylib")));

    // A host constructs the plug-in (again, now that they are there), which loads its default mini
    // plugin, and restores a document
    // saved while "Restored" played with its level at 0.25; then the user opens the window.
    processor = std::make_unique<PluginAudioProcessor> (GetParam());
    HostParameter::addAllTo (*processor);
    processor->setEditorFactory (PluginAudioProcessorEditor::create);
    processor->setRateAndBufferSizeDetails (48000.0, 64);
    processor->prepareToPlay (48000.0, 64);
    const float unrestored = heard (*processor, synth(), 64);
    ASSERT_GT (unrestored, 0.1f);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<MYPLUGINSETTINGS plugin=\"Restored\" Level=\"0.25\"/>"),
                                           state);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (open());

    // The window shows the restored mini plugin's control at its restored value, on the screen.
    auto& controls = editor->getControls();
    EXPECT_TRUE (runUntil ([&] { return controls.size() == 1 && controls.spec (0).name == "Level"; }))
        << controls.size() << " controls, the first "
        << (controls.size() > 0 ? controls.spec (0).name : juce::String ("none"));
    ASSERT_EQ (controls.size(), 1);
    auto* dial = dynamic_cast<juce::Slider*> (controls.component (0));
    ASSERT_NE (dial, nullptr);
    EXPECT_TRUE (runUntil ([&] { return std::abs (dial->getValue() - 0.25) < 1e-6; })) << dial->getValue();
    auto* label = controls.label (0);
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Level");
    const auto labelArea = editor->getLocalArea (label, label->getLocalBounds());
    EXPECT_TRUE (runUntil (
        [&]
        {
            frame->getPeer()->performAnyPendingRepaintsNow();
            return label->isShowing() && isPlaced (*frame)
                   && differingPixels (onScreen (*editor, labelArea), editor->createComponentSnapshot (labelArea)) < 4;
        }))
        << "the label of the restored control is not what the screen shows";

    // And the host hears it: a quarter of what the default mini plugin played.
    EXPECT_NEAR (heard (*processor, synth(), 64), 0.25f * unrestored, 0.02f * unrestored);
}

bool anyNoteOn (const juce::MidiKeyboardState& state)
{
    for (int note = 0; note < 128; ++note)
        if (state.isNoteOnForChannels (0xffff, note))
            return true;
    return false;
}

TEST_P (WindowModesTest, AfterEachTransportControlTheComputerKeyboardPlaysTheSynthsKeys)
{
    processor->setRateAndBufferSizeDetails (48000.0, 64);
    processor->prepareToPlay (48000.0, 64);
    ASSERT_TRUE (open());
    // Tall enough for the transport row.
    editor->setSize (400, 310);

    auto& t = editor->getTransport();
    // Record last: it starts a recording, which Stop would end with a save dialog. The synth
    // build's bar slider first: a click on it moves the piece.
    juce::Array<juce::Component*> row{ &t.playButton, &t.stopButton, &t.thirdButton, &t.recordButton };
    if (synth())
        row.insert (0, &t.barSlider);
    for (auto* control : row)
    {
        auto* button = dynamic_cast<juce::Button*> (control);
        SCOPED_TRACE (button != nullptr ? button->getButtonText().toStdString() : "bar slider");
        ASSERT_TRUE (runUntil ([&] { return control->isShowing(); }));
        click (*control);
        if (!synth())
        {
            // The effect build has no keyboard to play.
            EXPECT_FALSE (editor->getKeyboard().hasKeyboardFocus (false));
            continue;
        }

        // "a" held lights a key of the on-screen keyboard; let go, the key goes out.
        xdotool ({ "keydown", "a" });
        EXPECT_TRUE (runUntil ([&] { return anyNoteOn (processor->keyboardState); }))
            << "the keys go to "
            << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                    ? juce::Component::getCurrentlyFocusedComponent()->getName()
                    : juce::String ("nothing"));
        xdotool ({ "keyup", "a" });
        EXPECT_TRUE (runUntil ([&] { return !anyNoteOn (processor->keyboardState); }));
    }
    EXPECT_TRUE (t.recordButton.getToggleState());

    const auto recording = t.getRecordingFile();
    frame = nullptr;
    processor = nullptr;
    recording.deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Builds, WindowModesTest, testing::Values (IPlugin::Synth, IPlugin::Effect),
                          [] (const auto& info) { return info.param == IPlugin::Synth ? "Synth" : "Effect"; });
} // namespace
