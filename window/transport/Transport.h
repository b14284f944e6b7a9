#pragma once

#include "window/transport/TransportTarget.h"
#include "window/widgets/LookAndFeel_CB.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The window's transport row: the example box, "Play", "Stop", "Cycle" (synth) or "Bypass"
    (effect), "Record", and in the synth build the bar slider above them. It owns these components;
    the window adds them as children and places them.

    The buttons act the moment they are pressed. They do not toggle themselves on the click that
    follows: each handler sets the state its button ends in, so a press whose mouse is released
    elsewhere leaves the same state as one released on the button. Every state is set without
    notification. Message thread only. */
class Transport : private juce::Button::Listener, private juce::ComboBox::Listener, private juce::Slider::Listener
{
public:
    explicit Transport (TransportTarget&);
    ~Transport() override;

    /** Adds the row's components to the window. */
    void addTo (juce::Component& window);

    /** Selects the first example, asynchronously, so that it loads once the window is up. */
    void selectFirstExample();

    /** The window's 50 ms tick: finishes a measurement, moves the bar slider with the piece and
        mirrors "Cycle" or "Bypass". */
    void tick();

    /** The example audio started or stopped; false turns Play off. */
    void setPlaybackState (bool playing);

    /** Where the running recording is written, empty when none. */
    const juce::File& getRecordingFile() const noexcept { return recordingFile; }

    /** Where the running measurement is written, empty when none. */
    const juce::File& getMeasurementFile() const noexcept { return measurementFile; }

    /** What the save dialog's answer does with a stopped recording: an empty destination (cancelled)
        deletes it; otherwise it is copied there and shown in the file browser, or, when that fails,
        a warning names the destination and the recording itself is shown, kept where it was. */
    void finishSaving (const juce::File& recording, const juce::File& destination);

    /** The file that the last measurement plotted (it stays in the temporary folder). */
    const juce::File& getLastMeasurement() const noexcept { return lastMeasurement; }

    juce::ComboBox exampleBox;
    juce::TextButton playButton{ "Play" }, stopButton{ "Stop" }, thirdButton, recordButton{ "Record" };
    juce::Slider barSlider;

    static constexpr const char* recordingFailed = "Recording could not start.";
    static constexpr const char* measuring = "Recording impulse response...";
    static constexpr const char* measurementFailed = "Recording impulse response... failed.";
    static constexpr const char* measurementComplete = "Recording impulse response... complete.";

private:
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;

    void pressed (juce::Button*);
    void play();
    void stop();
    void startRecording();
    void stopRecording();
    void plotImpulseResponse();
    void chooseExample();

    TransportTarget& target;
    const bool synth;
    LookAndFeel_CB exampleLook;
    juce::File recordingFile, measurementFile, lastMeasurement;
    juce::Button::ButtonState lastState[4]{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transport)
};
