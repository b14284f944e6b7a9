/*
 * Runs the transport row: widget callbacks become calls on the target's player and recorder, and
 * the window's tick brings results back to the buttons. buttonStateChanged() recognises a press
 * and hands it to pressed(), which picks the action; chooseExample() decides what Play will do
 * next. recordingFile and measurementFile tell which kind of recording is running, so they have to
 * change together with the recorder and the button lights. The synth flag, fixed at construction,
 * selects between playing a piece by bars and looping plain audio.
 */
#include "window/transport/Transport.h"

#include "engine/player/Piece.h"
#include "engine/recorder/RecordingFiles.h"
#include "window/transport/ExampleItems.h"

namespace
{
constexpr int statusMilliseconds = 3000;

const juce::Colour buttonGrey (192, 192, 192), buttonOn (128, 128, 128), recordOn (255, 128, 128);

void style (juce::TextButton& button, juce::Colour on, int edges)
{
    button.setColour (juce::TextButton::buttonColourId, buttonGrey);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setConnectedEdges (edges);
    // The handlers set the state each button ends in; a click must not flip it again.
    button.setClickingTogglesState (false);
}
} // namespace

Transport::Transport (TransportTarget& t)
    : target (t)
    , synth (t.isSynth())
{
    thirdButton.setButtonText (synth ? "Cycle" : "Bypass");
    for (auto* b : { &playButton, &stopButton, &thirdButton, &recordButton })
        b->addListener (this);

    const int both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    // In the synth build the four buttons join into one strip that ends with Record. In the effect
    // build only Play and Stop join, while Bypass and Record stand alone.
    style (playButton, buttonOn, both);
    style (stopButton, buttonOn, synth ? both : juce::Button::ConnectedOnLeft);
    style (thirdButton, buttonOn, synth ? both : 0);
    style (recordButton, recordOn, synth ? juce::Button::ConnectedOnLeft : 0);

    // Filled before the listener is added, and without a selection, so building the row loads
    // nothing; selectFirstExample() starts that later.
    ExampleItems::fill (exampleBox, synth);
    exampleBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (180, 180, 180));
    exampleBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::black);
    exampleBox.setJustificationType (juce::Justification::centred);
    exampleBox.setLookAndFeel (&exampleLook);
    exampleBox.addListener (this);

    if (synth)
    {
        const int bars = PIECE[0].bars;
        // JUCE expects a two- or three-value style when separate minimum and maximum values are
        // set, so the slider takes one for that step and becomes a plain one-thumb bar afterwards.
        barSlider.setSliderStyle (juce::Slider::ThreeValueHorizontal);
        barSlider.setRange (1.0, bars, 1.0);
        barSlider.setMinAndMaxValues (1.0, bars, juce::dontSendNotification);
        barSlider.setValue (1.0, juce::dontSendNotification);
        barSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        barSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        barSlider.setColour (juce::Slider::thumbColourId, juce::Colour (128, 128, 128));
        barSlider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (64, 64, 64));
        barSlider.addListener (this);
    }
}

Transport::~Transport()
{
    for (auto* b : { &playButton, &stopButton, &thirdButton, &recordButton })
        b->removeListener (this);
    exampleBox.removeListener (this);
    // exampleLook is declared after the box and therefore destroyed before it, so the box must let
    // go of it here.
    exampleBox.setLookAndFeel (nullptr);
    barSlider.removeListener (this);
}

void Transport::addTo (juce::Component& window)
{
    for (juce::Component* c :
         { (juce::Component*) &exampleBox, (juce::Component*) &playButton, (juce::Component*) &stopButton,
           (juce::Component*) &thirdButton, (juce::Component*) &recordButton })
        window.addAndMakeVisible (c);
    if (synth)
        window.addAndMakeVisible (barSlider);
}

void Transport::selectFirstExample() { exampleBox.setSelectedId (1, juce::sendNotificationAsync); }

//==============================================================================
void Transport::buttonStateChanged (juce::Button* b)
{
    const juce::Button* buttons[] = { &playButton, &stopButton, &thirdButton, &recordButton };
    for (size_t i = 0; i < std::size (buttons); ++i)
        if (buttons[i] == b)
        {
            // A click too quick to be painted makes the button flash its down state after the mouse
            // is released; only a down state with the mouse button held is a press.
            const auto state = b->getState();
            const bool wentDown = state == juce::Button::buttonDown && lastState[i] != juce::Button::buttonDown
                                  && juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
            // Stored before pressed() runs, so a state change reported while the handler works is
            // not taken for a second press.
            lastState[i] = state;
            if (wentDown)
                pressed (b);
        }
}

void Transport::buttonClicked (juce::Button*)
{
    // The button took the keyboard focus with the click; in the synth build the computer keyboard
    // plays the on-screen one again.
    target.checkFocus();
}

void Transport::pressed (juce::Button* b)
{
    if (b == &playButton)
    {
        play();
    }
    else if (b == &stopButton)
    {
        stop();
    }
    else if (b == &thirdButton)
    {
        auto& player = target.getPlayer();
        if (synth)
        {
            player.looping = !player.looping.load();
            thirdButton.setToggleState (player.looping, juce::dontSendNotification);
            barSlider.setSliderStyle (player.looping ? juce::Slider::ThreeValueHorizontal
                                                     : juce::Slider::LinearHorizontal);
        }
        else
        {
            // The button's light is the state being flipped; tick() copies the flag back onto it,
            // so a bypass set elsewhere shows too.
            const bool bypass = !thirdButton.getToggleState();
            target.getBypass() = bypass;
            thirdButton.setToggleState (bypass, juce::dontSendNotification);
        }
    }
    else if (b == &recordButton)
    {
        // The light doubles as the recording flag: startRecording() lights it only on success, so
        // after a failed start the next press tries again.
        if (recordButton.getToggleState())
            stopRecording();
        else
            startRecording();
    }
}

void Transport::play()
{
    auto& player = target.getPlayer();
    auto& transport = player.transportSource;
    if (synth)
    {
        // With the cycle at bars 5 to 8 and the position at 7, looping starts at bar 5, otherwise
        // at bar 7. The bar is set before the flags, so it is in place once playing turns true.
        const int bar = (int) (player.looping ? barSlider.getMinValue() : barSlider.getValue());
        player.setCurrentBar (bar);
        player.resume = true;
        player.playing = true;
        playButton.setToggleState (true, juce::dontSendNotification);
        transport.start();
        return;
    }

    // chooseExample() writes this text, so the label is also the mode: the button measures instead
    // of playing while it reads "Plot".
    if (playButton.getButtonText() == "Plot")
    {
        plotImpulseResponse();
        return;
    }

    // Pressed while the example plays, it starts the example again from the beginning and goes off.
    const bool lit = transport.isPlaying() ? false : !playButton.getToggleState();
    transport.setPosition (0.0);
    transport.setLooping (true);
    transport.start();
    playButton.setToggleState (lit, juce::dontSendNotification);
}

void Transport::stop()
{
    auto& player = target.getPlayer();
    if (synth)
    {
        player.playing = false;
        playButton.setToggleState (false, juce::dontSendNotification);
    }
    if (recordButton.getToggleState())
        stopRecording();
    player.transportSource.stop();
    // In the effect build Play goes off when the transport reports that it stopped.
}

//==============================================================================
void Transport::startRecording()
{
    // One recording at a time: a measurement still running gives way, and says that it did not finish.
    if (measurementFile != juce::File())
    {
        measurementFile = juce::File();
        playButton.setToggleState (false, juce::dontSendNotification);
        target.showStatus (measurementFailed, statusMilliseconds);
    }

    const auto file = RecordingFiles::temporary ("RecordedOutput");
    if (target.getRecorder().startRecording (file, target.getSampleRate()))
    {
        // Set only after the recorder has started, so a non-empty file means a take that
        // stopRecording() must offer for saving.
        recordingFile = file;
        recordButton.setToggleState (true, juce::dontSendNotification);
        return;
    }
    recordButton.setToggleState (false, juce::dontSendNotification);
    target.showStatus (recordingFailed, statusMilliseconds);
}

void Transport::stopRecording()
{
    target.getRecorder().stopRecording();
    recordButton.setToggleState (false, juce::dontSendNotification);
    // The answer arrives later, when another recording may already own recordingFile, so the
    // lambda carries its own copy. It also captures this, which relies on the target never
    // answering after the row is gone.
    const auto recording = recordingFile;
    recordingFile = juce::File();
    if (recording != juce::File())
        target.chooseSaveDestination ([this, recording] (const juce::File& destination)
                                      { finishSaving (recording, destination); });
}

void Transport::finishSaving (const juce::File& recording, const juce::File& destination)
{
    if (destination == juce::File())
    {
        recording.deleteFile();
        return;
    }
    if (RecordingFiles::save (recording, destination))
    {
        target.reveal (destination);
        return;
    }
    target.showWarning ("Save Recording...", "Could not save to location\n(" + destination.getFullPathName() + ").");
    target.reveal (recording);
}

void Transport::plotImpulseResponse()
{
    // The recording that Record started ends first, and is offered for saving as Stop would.
    if (recordButton.getToggleState())
        stopRecording();

    // A time of 0 holds the message until tick() reports completion or a failure replaces it.
    target.showStatus (measuring, 0);
    const auto file = RecordingFiles::temporary ("ImpulseResponse");
    auto& recorder = target.getRecorder();
    // The impulse is requested only once the recorder has started. If either step fails, the lines
    // after this block clean up: stopRecording() covers a recorder that started but refused the
    // request, and the temporary file is deleted.
    if (recorder.startRecording (file, target.getSampleRate()) && recorder.requestImpulseResponse())
    {
        measurementFile = file;
        playButton.setToggleState (true, juce::dontSendNotification);
        return;
    }
    recorder.stopRecording();
    file.deleteFile();
    playButton.setToggleState (false, juce::dontSendNotification);
    target.showStatus (measurementFailed, statusMilliseconds);
}

//==============================================================================
void Transport::tick()
{
    auto& player = target.getPlayer();
    auto& recorder = target.getRecorder();

    if (recorder.recordState.load() == RecordState::measurementComplete)
    {
        // Reset at once, so that the next tick does not report and plot the same measurement
        // again.
        recorder.recordState = RecordState::idle;
        playButton.setToggleState (false, juce::sendNotification);
        target.showStatus (measurementComplete, statusMilliseconds);
        lastMeasurement = measurementFile;
        measurementFile = juce::File();
        target.plotImpulseResponse (lastMeasurement);
    }

    if (synth)
    {
        const auto& piece = PIECE[juce::jlimit (0, 1, player.pieceIndex.load())];
        const auto at = Automation::Time::FromSeconds (player.midiTime, piece.tempo, piece.beatsPerBar, piece.beatUnit);
        // Set silently: a notification would reach sliderValueChanged(), which would send the
        // player to the bar it has just reported, tick after tick.
        barSlider.setValue (at.bar, juce::dontSendNotification);
        thirdButton.setToggleState (player.looping, juce::dontSendNotification);
    }
    else
    {
        thirdButton.setToggleState (target.getBypass(), juce::dontSendNotification);
    }
}

void Transport::setPlaybackState (bool playing)
{
    // A start is ignored because play() has already chosen the light, which stays off when a
    // playing example is restarted.
    if (!playing)
        playButton.setToggleState (false, juce::dontSendNotification);
}

//==============================================================================
void Transport::comboBoxChanged (juce::ComboBox*) { chooseExample(); }

void Transport::chooseExample()
{
    auto& player = target.getPlayer();
    auto& transport = player.transportSource;
    const auto text = exampleBox.getText();
    const int id = exampleBox.getSelectedId();

    if (synth)
    {
        // Id 0 means nothing is selected. Item ids are table indices plus one, so id 2 picks
        // PIECE[1].
        if (id < 1 || id > (int) std::size (PIECE))
            return;
        transport.stop();
        player.loadMIDI (text.toRawUTF8());
        player.pieceIndex = id - 1;
        const auto& piece = PIECE[id - 1];
        player.loadResource (piece.exampleAudio);
        barSlider.setRange (1.0, piece.bars, 1.0);
        barSlider.setMaxValue (piece.bars, juce::sendNotificationAsync);
    }
    else
    {
        // Read before loading, so it tells whether the previous example was playing. After a
        // failed load the transport is not restarted.
        const bool wasPlaying = transport.isPlaying();
        if (player.loadResource (text.toRawUTF8()) && wasPlaying)
        {
            transport.setPosition (0.0);
            transport.start();
        }
        playButton.setButtonText (text.startsWith ("Plot") ? "Plot" : "Play");
    }
    target.checkFocus();
}

// Called for the position and, in the three-value style, for either end of the cycle, so position
// and ends are passed on together. Thumbs at bars 3 and 8 become setCycle (3, 8).
void Transport::sliderValueChanged (juce::Slider*)
{
    auto& player = target.getPlayer();
    if (player.playing)
        player.resume = true;
    player.setCurrentBar ((int) barSlider.getValue());
    if (player.looping)
        player.setCycle ((int) barSlider.getMinValue(), (int) barSlider.getMaxValue());
    // A click on the bar took the keyboard focus from the on-screen keyboard.
    target.checkFocus();
}
