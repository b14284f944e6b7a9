#include "window/PluginAudioProcessorEditor.h"

#include "engine/Orvane.h"
#include "engine/Tuvane.h"
#include "engine/WarningBox.h"
#include "framework-extensions/DefaultLook.h"
#include "resources/artwork/Artwork.h"
#include "studio/look/StudioColours.h"
#include "window/timer/LoadMeter.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
const juce::Colour windowFill (116, 116, 116), panelFill (152, 152, 152), panelLine (96, 96, 96);
const juce::Colour tagLine (0xff666666);

constexpr int timerMs = 50;
constexpr int tabDepth = 24;
constexpr int tabIndent = 4;
constexpr int tabContentHeight = 260;

/** A picture compiled in as Base64 text; empty when the text doesn't decode. */
juce::Image decode (const char* base64)
{
    juce::MemoryOutputStream bytes;
    if (base64 == nullptr || !juce::Base64::convertFromBase64 (bytes, base64))
        return {};
    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getDataSize());
}

IPlugin* pluginOf (PluginAudioProcessor& p)
{
    if (auto* synth = p.getSynth())
        return synth;
    return p.getEffect();
}

} // namespace

juce::AudioProcessorEditor* PluginAudioProcessorEditor::create (PluginAudioProcessor& p)
{
    return new PluginAudioProcessorEditor (&p);
}

PluginAudioProcessorEditor::PluginAudioProcessorEditor (PluginAudioProcessor* p)
    : juce::AudioProcessorEditor (p)
    , processor (*p)
    , keyboard (p->keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
    , defaultParameters{}
    , controls (*this, *this)
{
    const float s = (float) juce::Desktop::getInstance().getGlobalScaleFactor();
    scale = s;
    const bool synth = isSynth();

    // Menus, message boxes and the standalone program's own window, which have no look of their
    // own, are drawn in the classic look too.
    Framework::useClassicLook();
    setLookAndFeel (&look);

    for (auto& record : defaultParameters.controls)
        record.x = record.y = record.width = record.height = -1;

    transport = std::make_unique<Transport> (static_cast<TransportTarget&> (*this));
    transport->addTo (*this);

    editButton.setButtonText ("Edit C++");
    editButton.setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    editButton.setColour (juce::TextButton::buttonOnColourId, StudioColours::vorlablue);
    // It acts on the press and shows the studio's visibility from there on (showCode and the timer
    // set it); a click that flipped it on the release would show the opposite.
    editButton.setClickingTogglesState (false);
    addAndMakeVisible (editButton);
    editButton.addListener (this);

    resizer = std::make_unique<Resizer> (this);
    resizer->scale = s;
    const auto limits = WindowLayout::startLimits (s);
    resizer->constrainer.setSizeLimits (limits.minimum.getWidth(), limits.minimum.getHeight(),
                                        limits.maximum.getWidth(), limits.maximum.getHeight());
    addAndMakeVisible (*resizer);
    setTransform (juce::AffineTransform::scale (s));

    // Hosts that let the user drag their own frame are held to the same limits as the corner.
    setConstrainer (&resizer->constrainer);
    setResizable (true, false);

    backgroundTile = decode (Background::data);

    oscilloscope = std::make_unique<drow::AudioOscilloscope>();
    spectroscope = std::make_unique<drow::Spectroscope> (16);
    sonogram = std::make_unique<drow::Sonogram> (16);
    displays = { oscilloscope.get(), spectroscope.get(), sonogram.get() };

    // The studio part lists the built mini plugins and the projects for the Settings page as it is made.
    part = std::make_unique<StudioPart> (
        processor, *this, [this] (MiniPlugin::Parameters* table) { setParameters (table); },
        [this] { return parameters; }, this, this, this);
    settingsPage.hold (part->settings);
    studio.hold (part->studio);

    addAndMakeVisible (displayTabs);
    displayTabs.setLookAndFeel (&tabLook);
    displayTabs.setColour (juce::TabbedComponent::backgroundColourId, StudioColours::vorlagrey);
    displayTabs.addTab ("Scope", StudioColours::vorlagrey, oscilloscope.get(), false);
    displayTabs.addTab ("Spectrum", StudioColours::vorlagrey, spectroscope.get(), false);
    displayTabs.addTab ("Sonogram", StudioColours::vorlagrey, sonogram.get(), false);
    displayTabs.addTab ("Settings", StudioColours::vorlagrey, &settingsPage, false);
    displayTabs.setTabBarDepth (tabDepth);
    displayTabs.setIndent (tabIndent);
    displayTabs.contentHeight = tabContentHeight;
    displayTabs.resized();

    logoImage = decode (Logo::data);
    displayTabs.logo = logoImage.isValid() ? &logoImage : nullptr;
    displayTabs.resized();
    editButton.toFront (false);

    if (synth)
    {
        addAndMakeVisible (keyboard);
        keyboard.setScrollButtonsVisible (false);
        keyboard.setAvailableRange (21, 108);
    }

    addChildComponent (studio);

    const auto size = processor.getWindowSize();
    setSize (size.x, size.y);

    firstTick = true;
    startTimer (timerMs);
    checkFocus();
    addAndMakeVisible (startPage);
    transport->selectFirstExample();

    // A window that opens loads the processor's current mini plugin again, quietly, once the host
    // has finished opening it, unless the Settings page's project list, selecting it as it was
    // filled, has loaded it already: a second load would drop the values just put back.
    juce::Component::SafePointer<PluginAudioProcessorEditor> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr && !self->isPluginLoaded())
                self->loadMiniPlugin (self->processor.getPluginName(), true);
        });
}

PluginAudioProcessorEditor::~PluginAudioProcessorEditor()
{
    // First of all the render thread loses the window: from here on no block reaches it.
    processor.editorClosing (this);

    displayFlags = 0;
    stopTimer();

    controls.clear();
    displayTabs.clearTabs();
    displays = {};
    spectroscope = nullptr;
    sonogram = nullptr;
    oscilloscope = nullptr;
    setConstrainer (nullptr);
    resizer = nullptr;

    observer = nullptr;
    transport = nullptr;
    displayTabs.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

//==================================================================================================
int PluginAudioProcessorEditor::width() const { return (int) ((float) getWidth() / scale); }
int PluginAudioProcessorEditor::height() const { return (int) ((float) getHeight() / scale); }

void PluginAudioProcessorEditor::userTriedToCloseWindow() { displayFlags = 0; }

void PluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (windowFill);

    if (backgroundTile.isValid())
    {
        const float tileWidth = (float) backgroundTile.getWidth() * 0.5f;
        const float tileHeight = (float) backgroundTile.getHeight() * 0.5f;
        const float right = (float) g.getClipBounds().getRight();
        for (float x = 0.0f; x < right; x += tileWidth)
            g.drawImage (backgroundTile, { x, 0.0f, tileWidth, tileHeight });
    }

    if (const auto* picture = part != nullptr ? &part->host.pluginBackground : nullptr;
        picture != nullptr && picture->isValid())
        g.drawImage (*picture, { 0.0f, 0.0f, (float) picture->getWidth() * 0.5f, (float) picture->getHeight() * 0.5f });

    const float a = (float) controls.bottomExtent() + 10.0f;
    if (height() > 250)
    {
        const auto panel = isSynth() ? juce::Rectangle<float> (10.0f, a - 27.5f, 380.0f, 55.0f)
                                     : juce::Rectangle<float> (10.0f, a - 7.5f, 380.0f, 35.0f);
        g.setColour (panelFill);
        g.fillRoundedRectangle (panel, 4.0f);
        g.setColour (panelLine);
        g.drawRoundedRectangle (panel, 4.0f, 1.0f);
    }

    if (logoImage.isValid() && fullScreen)
    {
        juce::Path tag;
        const auto t = logoTag();
        tag.addRoundedRectangle (t.getX(), t.getY(), t.getWidth(), t.getHeight(), 4.0f, 4.0f, true, true, false, false);
        g.setColour (tagLine);
        g.strokePath (tag, juce::PathStrokeType (2.0f));
    }
}

juce::Rectangle<float> PluginAudioProcessorEditor::logoTag() const
{
    return { 252.0f, (float) displayTabs.getY() - 5.0f, 143.0f, 30.0f };
}

void PluginAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (!logoImage.isValid() || !fullScreen)
        return;

    juce::Path tag;
    const auto t = logoTag();
    tag.addRoundedRectangle (t.getX(), t.getY(), t.getWidth(), t.getHeight(), 4.0f, 4.0f, true, true, false, false);
    g.setColour (displayTabs.getCurrentTabIndex() >= 0
                     ? displayTabs.getTabBackgroundColour (displayTabs.getCurrentTabIndex())
                     : StudioColours::vorlagrey);
    g.fillPath (tag);
    g.setOpacity (1.0f);
    g.drawImage (logoImage, { 260.5f, (float) displayTabs.getY(), 128.0f, 128.0f * 64.0f / 360.0f });
}

//==================================================================================================
void PluginAudioProcessorEditor::resized()
{
    WindowLayout::Input in;
    in.synth = isSynth();
    in.fullScreen = fullScreen;
    in.width = width();
    in.height = height();
    in.studioVisible = studio.isVisible();
    in.displayFlags = displayFlags.load();
    in.controlsBottom = controls.place();

    const auto l = WindowLayout::arrange (in);
    displayFlags = l.displayFlags;
    layoutFlags = l.layoutFlags;

    transport->exampleBox.setBounds (l.exampleBox);
    transport->playButton.setBounds (l.play);
    transport->stopButton.setBounds (l.stop);
    transport->thirdButton.setBounds (l.third);
    transport->recordButton.setBounds (l.record);
    if (in.synth)
        transport->barSlider.setBounds (l.barSlider);

    layOutTabs (l);

    editButton.setVisible (l.editVisible);
    editButton.setBounds (l.edit);

    if (in.synth)
    {
        keyboard.setAvailableRange (0, 127);
        keyboard.setAvailableRange (l.lowestKey, l.highestKey);
        keyboard.setBounds (l.keyboard);
        keyboard.setKeyWidth ((float) keyboard.getWidth() / (float) l.keyWidthDivisor);
    }

    // The grey frame around the web view comes and goes with full screen.
    if (auto* help = getHelp(); help != nullptr && help->margin != l.helpMargin)
    {
        help->margin = l.helpMargin;
        help->resized();
        help->repaint();
    }

    if (l.placesStudio)
        studio.setBounds (l.studio);

    resizer->setBounds (l.resizer);
    resizer->scale = scale;
    resizer->toFront (false);
}

void PluginAudioProcessorEditor::layOutTabs (const WindowLayout& l)
{
    displayTabs.setBounds (l.tabs);
    displayTabs.setLookAndFeel (&tabLook);
    displayTabs.contentHeight = l.tabContentHeight;
    displayTabs.resized();
}

void PluginAudioProcessorEditor::showCode (bool show)
{
    if (show == studio.isVisible())
        return;

    editButton.setToggleState (show, juce::dontSendNotification);

    if (show)
        studio.setVisible (true);
    else
    {
        studio.setVisible (false);
        showHelp (false);
    }

    const auto toggle =
        WindowLayout::toggleStudio (show, isSynth(), resizer->scale, scale, show ? studio.getBottom() : 0);
    resizer->constrainer.setSizeLimits (toggle.minimum.getWidth(), toggle.minimum.getHeight(),
                                        toggle.maximum.getWidth(), toggle.maximum.getHeight());

    // In full screen the window keeps the place and size the screen gave it; only its layout changes.
    // Otherwise only its height changes: its place is the host's (the standalone program keeps it
    // below a bar, and lays it out again only when the size it asks for changes its own).
    if (!fullScreen)
    {
        const juce::Rectangle<int> bounds (getX(), getY(), getWidth(), toggle.height);
        setBounds (bounds);
        if (auto* positioner = getPositioner())
            positioner->applyNewBounds (bounds);
    }
    resized();
}

//==================================================================================================
void PluginAudioProcessorEditor::timerCallback()
{
    part->tick();
    ++ticks;

    load = LoadMeter::percent (processor.getBlockSize(), processor.getSampleRate(), processor.processMs.load());
    part->settings.showLoad (load);

    const auto* library = processor.getLibrary();
    startPage.setVisible (library == nullptr || !library->isOpen());

    controls.mirror();
    transport->tick();

    displayFlags =
        drow::DisplayFeed::tick (displayFlags.load(), juce::jmax (0, displayTabs.getCurrentTabIndex()), displays);

    if (firstTick)
    {
        firstTick = false;
        // The layout runs even when the size is already right, but the window is resized only
        // when its size really changes: every resize of an open window leaves a host's embedding
        // (the framework's own among them) a delayed callback, which crashes a host that closes
        // the window before it runs.
        const auto size = WindowLayout::firstSize (studio.isVisible(), scale);
        if (getWidth() == size.x && getHeight() == size.y)
            resized();
        else
            setSize (size.x, size.y);
        attachNSWindow();
    }

    editButton.setToggleState (studio.isVisible(), juce::dontSendNotification);

    // Also in full screen, where "Edit C++" is hidden: a screen tall enough shows the studio.
    if (!isHorizontal())
        showCode (height() >= 401);
}

float PluginAudioProcessorEditor::getParameterValue (int index)
{
    // The record lives in the mini plugin's object, where the processor stores each value; it is
    // read as one word, without the plug-in lock, so that the render thread never finds it taken.
    float value = 0.0f;
    if (index >= 0 && index < MiniPlugin::maxControls)
        __atomic_load (&parameters->controls[index].value, &value, __ATOMIC_RELAXED);
    return value;
}

void PluginAudioProcessorEditor::setParameterNotifyingHost (int index, float value)
{
    processor.setParameter (index, value);

    // The host learns the change through the parameter, in its own normalised units.
    if (auto* parameter = processor.getParameters()[index])
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

//==================================================================================================
void PluginAudioProcessorEditor::sliderValueChanged (juce::Slider*)
{
    // The mini plugin's controls and the transport row's bar slider have their own listeners;
    // this is the Settings page's load meter.
    if (isSynth())
        checkFocus();
}

void PluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // The page's own buttons have acted once this returns; the focus goes back either way.
    part->buttonClicked (button);
    checkFocus();
}

void PluginAudioProcessorEditor::buttonStateChanged (juce::Button* button)
{
    // "Edit C++" acts on the press, once however often the framework reports it down.
    if (button == &editButton && editPress.began (editButton))
    {
        showCode (!studio.isVisible());
        checkFocus();
    }
}

void PluginAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    part->comboBoxChanged (box);
    checkFocus();
}

void PluginAudioProcessorEditor::checkFocus()
{
    if (!isSynth())
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || focused == &keyboard || !(focused == this || isParentOf (focused)))
        return;
    if (dynamic_cast<juce::TextEditor*> (focused) != nullptr
        || dynamic_cast<juce::CodeEditorComponent*> (focused) != nullptr)
        return;

    keyboard.grabKeyboardFocus();
}

//==================================================================================================
void PluginAudioProcessorEditor::setParameters (MiniPlugin::Parameters* table)
{
    parameters = table != nullptr ? table : &defaultParameters;
    controls.rebuild (*parameters);
    resized();
}

bool PluginAudioProcessorEditor::isPluginLoaded() const
{
    auto* plugin = pluginOf (processor);
    return plugin != nullptr && plugin->isLoaded();
}

// The studio's side loads and unloads, and rebuilds and repaints all that the window shows of it.
bool PluginAudioProcessorEditor::loadMiniPlugin (const juce::String& name, bool silent)
{
    return part->host.loadMiniPlugin (name, silent);
}

void PluginAudioProcessorEditor::unloadMiniPlugin() { part->host.unloadMiniPlugin(); }

void PluginAudioProcessorEditor::updatePluginList() { part->host.updatePluginList(); }

bool PluginAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && files[0].endsWith (".png");
}

void PluginAudioProcessorEditor::filesDropped (const juce::StringArray& files, int x, int y)
{
    part->host.filesDropped (files, x, y);
}

void PluginAudioProcessorEditor::showSamples (const juce::AudioBuffer<float>& mono, const float* debugAudio,
                                              int debugCount, double sampleRate)
{
    drow::DisplayFeed::feed (getDisplayFlags(), displays, mono, debugAudio, debugCount, (float) sampleRate);
}

void PluginAudioProcessorEditor::setPlaybackState (bool playing) { transport->setPlaybackState (playing); }

//==================================================================================================
void PluginAudioProcessorEditor::showStatus (const juce::String& text, int milliseconds)
{
    auto& studioPane = part->studio;
    if (milliseconds > 0)
    {
        studioPane.showStatus (text, milliseconds);
        return;
    }
    // A message without a duration of its own stays until the next one replaces it.
    studioPane.getStatusBar().setText (text);
    studioPane.getStatusBar().keep();
}

void PluginAudioProcessorEditor::plotImpulseResponse (const juce::File& recording)
{
    part->studio.plotImpulseResponse (recording);
}

void PluginAudioProcessorEditor::chooseSaveDestination (std::function<void (const juce::File&)> answer)
{
    saveDialog.open (std::move (answer));
}

void PluginAudioProcessorEditor::showWarning (const juce::String& title, const juce::String& text)
{
    WarningBox::show (title, text, WarningBox::Wait::never);
}

void PluginAudioProcessorEditor::aboutToClose() { unloadMiniPlugin(); }

//==================================================================================================
void PluginAudioProcessorEditor::attachNSWindow()
{
    observer = std::make_unique<WindowObserver>();
    observer->attach (*this, *this);
}

void PluginAudioProcessorEditor::windowDidEnterFullScreen (juce::Rectangle<int> visibleArea)
{
    fullScreen = true;
    // The screen decides the size now: a host that fits its view to its window (the standalone
    // program does) would otherwise hold it to the corner's limits, a compact window's among them.
    setConstrainer (nullptr);
    setBounds (0, 0, visibleArea.getWidth(), visibleArea.getHeight());
    // A host that holds the view inside a window of its own (the standalone program puts a bar
    // above it) knows where in that window it belongs.
    if (auto* parent = getParentComponent())
        parent->resized();
    // The window manager may have given the window this size already; the mode changes anyway.
    resized();
    repaint();
}

void PluginAudioProcessorEditor::windowDidExitFullScreen (juce::Rectangle<int> savedFrame)
{
    fullScreen = false;
    setConstrainer (&resizer->constrainer);
    // Only the size goes back; the place is the host's. Moved to the top of the standalone
    // program's holder, the window stayed under its bar whenever the holder already had the size
    // it then asked for, and so never laid the window out again.
    setSize (savedFrame.getWidth(), savedFrame.getHeight());
    resized();
    repaint();
}

//==================================================================================================
void PluginAudioProcessorEditor::showHelp (bool show)
{
    if (part != nullptr)
        part->studio.showHelp (show);
}

Code::Help* PluginAudioProcessorEditor::getHelp() { return part != nullptr ? &part->studio.getHelp() : nullptr; }
