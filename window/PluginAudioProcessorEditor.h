#pragma once

#include "displays/AudioOscilloscope.h"
#include "displays/DisplayFeed.h"
#include "displays/Sonogram.h"
#include "displays/Spectroscope.h"
#include "engine/PluginAudioProcessor.h"
#include "framework-extensions/ButtonPress.h"
#include "platform/WindowObserver.h"
#include "studio/Host.h"
#include "studio/look/LookAndFeel_TB.h"
#include "studio/look/TabbedComponent_.h"
#include "window/controls/MiniPluginControls.h"
#include "window/layout/WindowLayout.h"
#include "window/start/Start.h"
#include "window/studio/StudioPart.h"
#include "window/transport/SaveRecordingDialog.h"
#include "window/transport/Transport.h"
#include "window/widgets/Holder.h"
#include "window/widgets/Resizer.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>

/** The plug-in's window, the same class in both builds: the transport row, the mini plugin's
    controls, the tabbed pages, the on-screen keyboard (synth build) and the studio's place, laid out
    in one of three modes (tall, wide, full screen) and kept in line with the processor by one 50 ms
    timer.

    Everything runs on the message thread except the two ProcessorWatcher calls that name the
    render thread. The processor stops reaching the window before the destructor deletes anything. */
class PluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Slider::Listener,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener,
                                   public juce::Timer,
                                   public juce::FileDragAndDropTarget,
                                   public Code::Host,
                                   public ProcessorWatcher,
                                   public Code::StartHost,
                                   private ControlTarget,
                                   private TransportTarget,
                                   private WindowObserver::Target
{
public:
    explicit PluginAudioProcessorEditor (PluginAudioProcessor*);
    ~PluginAudioProcessorEditor() override;

    /** The factory the deliverables hand to their processor. */
    static juce::AudioProcessorEditor* create (PluginAudioProcessor&);

    void userTriedToCloseWindow() override;
    float getDesktopScaleFactor() const override { return 1.0f; }
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Code::Host, and the table the processor hands over when the window opens.
    MiniPlugin::Parameters* getParameters() override { return parameters; }
    void setParameters (MiniPlugin::Parameters*) override;
    bool isPluginLoaded() const override;
    bool loadMiniPlugin (const juce::String& name, bool silent) override;
    void unloadMiniPlugin() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    PluginAudioProcessor* getProcessor() const override { return &processor; }

    // ProcessorWatcher
    int getDisplayFlags() const override { return displayFlags.load (std::memory_order_relaxed); }
    void showSamples (const juce::AudioBuffer<float>&, const float* debugAudio, int debugCount,
                      double sampleRate) override;
    void showGraph (vorla::Graph& graph) override { part->showGraph (graph); }
    void showConsoleText (const char* text) override { part->showConsoleText (text); }
    void setPlaybackState (bool playing) override;
    void aboutToClose() override;

    /** Layout units: the component's size divided by the window's own scale. */
    int width() const;
    int height() const;
    bool isHorizontal() const { return WindowLayout::isHorizontal (width(), height()); }
    bool isFullScreen() const noexcept { return fullScreen; }

    /** Starts full-screen tracking of the window that holds this one; once, on the first tick. */
    void attachNSWindow();

    /** Opens the studio below or beside the panel, or closes it and shrinks the window. */
    void showCode (bool show) override;

    /** Shows or hides the studio's help browser. */
    void showHelp (bool show) override;
    Code::Help* getHelp() override;
    Code::Start& getStartPage() noexcept { return startPage; }

    /** Gives the keyboard focus to the on-screen keyboard unless code or text is being typed. */
    void checkFocus() override;

    /** Lists the built mini plugins and this build's projects, naturally sorted, on the Settings
        page's project box. */
    void updatePluginList();

    /** What the tests and the layout read. */
    bool hasStarted() const noexcept { return !firstTick; }
    int getTickCount() const noexcept { return ticks; }

    /** The processor's load in percent, as of the last tick; the Settings page's meter shows it. */
    double getLoad() const noexcept { return load; }
    int getLayoutFlags() const noexcept { return layoutFlags; }
    MiniPluginControls& getControls() noexcept { return controls; }
    TabbedComponent_& getTabs() noexcept { return displayTabs; }
    const drow::DisplayFeed::Displays& getDisplays() const noexcept { return displays; }
    juce::Component& getStudio() noexcept { return studio; }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::TextButton& getEditButton() noexcept { return editButton; }
    Transport& getTransport() noexcept { return *transport; }
    Resizer& getResizer() noexcept { return *resizer; }
    const juce::Image& getLogo() const noexcept { return logoImage; }
    const juce::Image& getBackgroundTile() const noexcept { return backgroundTile; }

private:
    bool isSynth() const override { return processor.type == IPlugin::Synth; }
    void setParameterNotifyingHost (int index, float value) override;
    void onParameter (int index, float value) override { processor.onParameter (index, value); }
    void onPitchWheel (int value) override { processor.onPitchWheel (value); }
    void onControlChange (int controller, int value) override { processor.onControlChange (controller, value); }
    float getParameterValue (int index) override;

    // TransportTarget: the processor's example player, recorder and bypass flag, and the studio.
    ExamplePlayer& getPlayer() override { return processor.player; }
    Recorder& getRecorder() override { return processor.recorder; }
    std::atomic<bool>& getBypass() override { return processor.suspended; }
    double getSampleRate() const override { return processor.getSampleRate(); }
    void showStatus (const juce::String& text, int milliseconds) override;
    void plotImpulseResponse (const juce::File& recording) override;
    void chooseSaveDestination (std::function<void (const juce::File&)> answer) override;
    void showWarning (const juce::String& title, const juce::String& text) override;
    void reveal (const juce::File& file) override { file.revealToUser(); }

    void windowDidEnterFullScreen (juce::Rectangle<int> visibleArea) override;
    void windowDidExitFullScreen (juce::Rectangle<int> savedFrame) override;

    juce::Rectangle<float> logoTag() const;
    void layOutTabs (const WindowLayout&);

    PluginAudioProcessor& processor;

    bool fullScreen = false;
    std::unique_ptr<WindowObserver> observer;
    bool firstTick = false;
    int ticks = 0;
    double load = 0.0;
    juce::MidiKeyboardComponent keyboard;
    std::atomic<int> displayFlags{ 9 };
    int layoutFlags = 0;

    std::unique_ptr<drow::AudioOscilloscope> oscilloscope;
    std::unique_ptr<drow::Spectroscope> spectroscope;
    std::unique_ptr<drow::Sonogram> sonogram;
    /** What the render thread feeds; set before the processor first reaches the window. */
    drow::DisplayFeed::Displays displays;

    /** The "Settings" tab's page. */
    Holder settingsPage;

    juce::Image logoImage;
    MiniPlugin::Parameters defaultParameters;
    MiniPlugin::Parameters* parameters = &defaultParameters;
    LookAndFeel_TB tabLook;
    TabbedComponent_ displayTabs;
    juce::Image backgroundTile;

    /** Where the studio pane is laid out; hidden until the studio is opened. */
    Holder studio;

    /** The project, the studio pane and the Settings page; made before the processor first
        reaches the window and gone after it last did. */
    std::unique_ptr<StudioPart> part;

    /** Laid over the controls while no mini plugin is loaded. */
    Code::Start startPage{ this };

    /** The window's own widgets keep the classic look that its colours were chosen for. */
    juce::LookAndFeel_V3 look;

    SaveRecordingDialog saveDialog;
    /** The example box, the transport buttons and the bar slider, on the processor's player and recorder. */
    std::unique_ptr<Transport> transport;
    juce::TextButton editButton;
    Framework::ButtonPress editPress;

    MiniPluginControls controls;
    std::unique_ptr<Resizer> resizer;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessorEditor)
};
