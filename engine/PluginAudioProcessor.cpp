/*
 * Connects the host's audio, parameter, program, state and window calls to one plug-in object,
 * synth or effect, which runs the loaded mini plugin. pluginLock guards that object, the saved
 * name and the window size: a load holds it throughout, while a block just tries it and passes
 * through when it is taken. Host values that meet a taken lock wait in per-control slots until the
 * next block that gets it. Debug data leaves the plug-in lock as a copy and reaches the window
 * under watcherLock. Control values outlive an unload in lastKnown, from which a save or the first
 * load in a new window takes them.
 */
#include "engine/PluginAudioProcessor.h"

#include "engine/ControlKey.h"
#include "engine/Orvane.h"
#include "engine/SimpleSound.h"
#include "engine/TriedHold.h"
#include "engine/Tuvane.h"
#include "platform/PluginBundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>

namespace
{
const char* const stateTag = "MYPLUGINSETTINGS";

// The product is cut to whole pixels: 250 at a scale of 1.25 gives 312.
int scaled (int size) { return (int) ((float) size * juce::Desktop::getInstance().getGlobalScaleFactor()); }

/** A restored window side, or `current` when the saved one is no size a window of ours can have: a
    damaged state must not make the host paint a window of a hundred million pixels. */
constexpr int smallestWindowSide = 100, largestWindowSide = 8192;
// Both limits are themselves accepted: 100 and 8192 pass, while 99, 8193, zero and negative sides
// give `current`.
int windowSide (int saved, int current)
{
    return saved >= smallestWindowSide && saved <= largestWindowSide ? saved : current;
}

/** True when the first `length` bytes of `text` (or those before a zero byte) are whole UTF-8
    sequences. The framework's XML reader steps over a sequence's continuation bytes without
    looking, so a damaged lead byte near the end would take it past the end of the text. */
bool isWholeUtf8 (const char* text, int length)
{
    // Each pass reads one lead byte and then the continuation bytes it promises, so `i` stands on
    // a lead byte whenever the condition is tested.
    for (int i = 0; i < length && text[i] != 0;)
    {
        const auto lead = (unsigned char) text[i++];
        // The lead byte gives the number of bytes that must follow: 0xe2 asks for two. A
        // continuation byte in lead position (0x80 to 0xbf) and anything from 0xf8 up give -1 and
        // fail.
        const int extra = lead < 0x80                   ? 0
                          : lead >= 0xc0 && lead < 0xe0 ? 1
                          : lead >= 0xe0 && lead < 0xf0 ? 2
                          : lead >= 0xf0 && lead < 0xf8 ? 3
                                                        : -1;
        if (extra < 0)
            return false;
        // For the bytes e2 82 with a length of 2, the first step accepts 82 and the second finds i
        // at 2, so the sequence is refused as cut off. The bound is tested before the byte is
        // read.
        for (int k = 0; k < extra; ++k, ++i)
            if (i >= length || ((unsigned char) text[i] & 0xc0) != 0x80)
                return false;
    }
    return true;
}

/** The saved record (a magic word, the length of the text, the text) as XML, or null when it is
    damaged. */
std::unique_ptr<juce::XmlElement> stateFromBinary (const void* data, int size)
{
    // The record's two leading words take 8 bytes, so a text needs at least a ninth.
    if (data == nullptr || size <= 8)
        return nullptr;
    const auto* bytes = static_cast<const char*> (data);
    // The stored length can't be relied on in a damaged record, so it is capped by the bytes
    // present: 108 bytes whose header claims 5000 give 100. The cap also keeps the later cast to
    // int from going negative.
    const auto length = std::min ((juce::uint32) (size - 8), juce::ByteOrder::littleEndianInt (bytes + 4));
    if (!isWholeUtf8 (bytes + 8, (int) length))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (data, size);
}

} // namespace

// The type is fixed here for the processor's lifetime and decides which of `synth` and `effect` is
// set; the other code tells the two kinds apart by testing `synth` for null.
PluginAudioProcessor::PluginAudioProcessor (Type pluginType)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , uiWidth (scaled (400))
    , uiHeight (scaled (250))
    , type (pluginType)
    , player (*this, pluginType == IPlugin::Synth)
{
    lastPosInfo.write ({});
    // The waiting slots must hold NaN, their mark for "empty", before a host call or a block looks
    // at them; a zero would count as a value to apply.
    dropPendingHostValues();
    for (auto& seen : seenHostValues)
        seen = 0.0f;
    {
        const juce::ScopedLock lock (pluginLock);
        if (type == IPlugin::Synth)
            player.loadMIDI (PIECE[0].midiFile);
        loadPlugin();
    }
    // The destructor removes this listener again, before the members that the callback uses are
    // gone.
    player.transportSource.addChangeListener (this);
    if (type == IPlugin::Effect)
        player.loadResource ("acousticguitar.wav");
}

// The order matters: the recorder and the listener are stopped first, then the plug-in object goes
// under the lock, so that a caller holding the lock finishes with it beforehand.
PluginAudioProcessor::~PluginAudioProcessor()
{
    // A recording in progress ends, its file complete, before the plug-in object goes.
    recorder.stopRecording();
    player.transportSource.removeChangeListener (this);
    const juce::ScopedLock lock (pluginLock);
    // `synth` and `effect` point into the object that `plugin` owns, so they are cleared along
    // with it and never deleted themselves.
    plugin.reset();
    synth = nullptr;
    effect = nullptr;
}

juce::File PluginAudioProcessor::getResourcesFolder (const char* bundleIdentifier) const
{
    return PluginBundle::resources (bundleIdentifier);
}

void PluginAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The watcher only changes on the message thread, where this runs too.
    if (source == &player.transportSource && watcher != nullptr)
        watcher->setPlaybackState (player.transportSource.isPlaying());
}

// Runs once, from the constructor with the plug-in lock held. It creates the host object alone;
// the mini plugin library comes later, through loadMiniPlugin.
void PluginAudioProcessor::loadPlugin()
{
    if (type == IPlugin::Synth)
    {
        pluginName = "MySynth";
        plugin.reset (createSynth());
        // A second, typed pointer to the same object; ownership stays with `plugin`.
        synth = dynamic_cast<Orvane*> (plugin.get());
        synth->addSound (new SimpleSound());
        // The synthesiser picks the first free voice of its list, so the list starts with voice 31.
        for (int j = MiniPlugin::maxVoices - 1; j >= 0; --j)
            synth->addVoice (synth->getVoice (j));
    }
    else
    {
        pluginName = "MyEffect";
        plugin.reset (createEffect());
        effect = dynamic_cast<Tuvane*> (plugin.get());
    }
}

const juce::String PluginAudioProcessor::getName() const { return type == IPlugin::Synth ? "Orvane" : "Tuvane"; }

// Stereo both ways is a requirement of the block code, which addresses channels 0 and 1 of the
// host's buffer without asking how many there are.
bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void PluginAudioProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    {
        // Waits for a load or a block in progress, so the rate and the voices' buffers don't
        // change under a render.
        const juce::ScopedLock lock (pluginLock);
        if (plugin != nullptr)
            plugin->setSampleRate ((float) sampleRate);
        // The voices render into a copy as wide as the synth's own buffer (below).
        if (synth != nullptr)
            for (int j = 0; j < MiniPlugin::maxVoices; ++j)
                synth->getVoice (j)->prepare (getTotalNumOutputChannels() + 1, blockSize);
    }
    // Forgets held keys, so that a note from before a restart of the audio isn't taken as still
    // down.
    keyboardState.reset();
    player.prepareToPlay (blockSize, sampleRate);
    // The first block then finds its scratch copy already sized.
    input.setSize (getTotalNumOutputChannels() + 1, blockSize, false, false, true);
}

void PluginAudioProcessor::releaseResources()
{
    player.releaseResources();
    keyboardState.reset();
}

// Does nothing for the effect. renderSynth also calls this while its thread already holds the
// plug-in lock, which works because the lock is re-entrant.
void PluginAudioProcessor::reset()
{
    if (synth == nullptr)
        return;
    const juce::ScopedLock lock (pluginLock);
    // A voice's reset clears its render buffer but leaves its note sounding, so allNotesOff must
    // follow to end the notes.
    for (int j = MiniPlugin::maxVoices - 1; j >= 0; --j)
        synth->getVoice (j)->reset();
    synth->allNotesOff (0, false);
}

// Needs a synth: the caller tests the pointer first. Without a linked debug host there is no
// state, and the answer is false.
bool PluginAudioProcessor::debuggerStopped()
{
    // Under the link's lock: the studio may be letting go of the shared state right now.
    const Debug::ScopedLink link (*synth);
    auto* state = synth->getDebugState();
    return state != nullptr && (state->getFlags() & Debug::State::stopped) != 0;
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Held until the block returns, early returns included, so whoever else takes the recorder's
    // lock waits for a block's end and never cuts into one.
    const juce::ScopedLock recording (recorder.writerLock);
    const int n = buffer.getNumSamples();
    const double rate = getSampleRate();

    // Adds the notes played on the on-screen keyboard to the host's MIDI and lets the keyboard
    // follow the host's notes.
    keyboardState.processNextMidiBuffer (midi, 0, n, true);

    // The mini plugin writes its result into the host's buffer, so what it reads has to be kept
    // apart in a copy.
    input = buffer;
    for (int c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
        input.clear (c, 0, n);

    // Declared outside the plug-in lock's scope because the hold on the window has to outlast that
    // lock: it is tried inside, used after the lock is released, and let go further down.
    TriedHold watching (watcherLock);
    {
        // Trying instead of waiting keeps the audio thread from stalling for as long as a library
        // takes to load.
        const juce::ScopedTryLock locked (pluginLock);
        if (!locked.isLocked() || plugin == nullptr || debuggerOnly.load())
            return; // a mini plugin is being loaded or unloaded, or waits for the debugger

        // Comes before the rendering, so that values which waited already count in this block.
        applyPendingHostValues();
        // Repeated for each block, so that an object created after prepareToPlay knows the rate
        // before it processes.
        plugin->setSampleRate ((float) rate);

        if (synth != nullptr)
        {
            // Stopped in the debugger, the synth's notes are silenced once and the blocks pass
            // through untouched, so that no lock is held while the user looks at the code.
            if (debuggerStopped())
            {
                // wasStopped lets the first stopped block alone send the note-offs. It stays set
                // until the first running block, which uses it to reset the voices, silence the
                // output and leave out the example audio, and then clears it.
                if (!wasStopped)
                {
                    wasStopped = true;
                    midi.clear();
                    player.sendAllNotesOff (midi);
                }
                return;
            }
            renderSynth (buffer, midi);
        }
        else
        {
            // The order of the RecordState values matters here: from impulseRequested upwards the
            // input gets the test impulse in place of the example sound.
            if (recorder.recordState.load() < RecordState::impulseRequested)
                player.renderExampleInput (buffer, input);
            else
                recorder.addImpulse (input);

            // While suspended, the mini plugin isn't called, the buffer isn't cleared here and the
            // measured time stays as it was.
            if (!suspended.load())
            {
                // The write pointers are taken after the clear: taking them marks the buffer as
                // holding samples, so that the recorder and the displays see what the mini plugin wrote.
                buffer.clear();
                const float* inputs[3] = { input.getReadPointer (0), input.getReadPointer (1),
                                           input.getReadPointer (2) };
                // The host's buffer has no third channel, so index 2 of both arrays refers to
                // `input`.
                float* outputs[3] = { buffer.getWritePointer (0), buffer.getWritePointer (1),
                                      input.getWritePointer (2) };
                const auto t0 = juce::Time::getMillisecondCounterHiRes();
                effect->process (inputs, outputs, n);
                takeTime (t0);
            }
        }

        // These start as null because getDebugData fills in an out-value only while it is null.
        const float* debugAudio = nullptr;
        vorla::Graph* graph = nullptr;
        vorla::Console* console = nullptr;
        const int debugCount = plugin->getDebugData (&debugAudio, &graph, &console);
        // Must run before feedWatcher, which overwrites channel 0 of `input` with a mix for the
        // display.
        recorder.writeBlock (buffer, input, rate);

        // Once the plug-in lock is released a load or an unload may close the library, so the
        // window gets copies made now. It is reached through the watcher alone, and only by
        // trying: the framework's own editor lock is held while a window is being made.
        if (watching.tryTake() && watcher != nullptr)
            debugCopy.take (debugAudio, debugCount, graph, console, consoleLock());
    }

    if (watching.isHeld() && watcher != nullptr)
    {
        // The first block after a debugger pause is heard as silence while the voices start afresh.
        if (wasStopped)
            buffer.clear();
        feedWatcher (*watcher, buffer);
    }
    watching.release();

    // Stays at its defaults when the host has no play head or reports nothing, so readers don't go
    // on seeing an old position.
    juce::AudioPlayHead::PositionInfo position;
    if (auto* head = getPlayHead())
        if (auto reported = head->getPosition())
            position = *reported;
    lastPosInfo.write (position);

    if (synth != nullptr)
    {
        // Mixed in last, after the recorder and the window have had the block, so the synth's
        // recording and displays show the mini plugin's sound without the accompaniment.
        if (!wasStopped)
            player.mixExampleAudio (buffer);
        wasStopped = false;
    }
}

void PluginAudioProcessor::renderSynth (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    // Named so that it lives until the function returns; a temporary would already be gone before
    // the notes are rendered.
    const ExamplePlayer::Block piece (player, buffer, midi);
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    if (wasStopped)
        reset();

    const float* inputs[3] = { input.getReadPointer (0), input.getReadPointer (1), input.getReadPointer (2) };
    float* outputs[3] = { buffer.getWritePointer (0), buffer.getWritePointer (1), input.getWritePointer (2) };
    // `input` serves twice: the voices render into it, and the mini plugin then reads the same
    // samples through `inputs`. After a failed block the notes are ended, so none hangs on.
    if (!synth->renderBlock (input, midi, inputs, outputs, n))
        synth->allNotesOff (0, false);
    takeTime (t0);
}

// Keeps a running average that moves a fifth of the way to each new time: with 2.0 ms stored, a
// block of 3.0 ms gives 2.2. The separate load and store rely on the audio thread being the sole
// writer.
void PluginAudioProcessor::takeTime (double t0)
{
    const double took = juce::Time::getMillisecondCounterHiRes() - t0;
    processMs.store (processMs.load() + 0.2 * (took - processMs.load()));
}

// The caller holds watcherLock, so the window can't be detached during the call. Channel 0 of
// `input` becomes the mean of both output channels: 0.8 and 0.4 give 0.6.
void PluginAudioProcessor::feedWatcher (ProcessorWatcher& w, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n > 0)
        input.copyFrom (0, 0, buffer, 0, 0, n);
    input.addFrom (0, 0, buffer, 1, 0, n);
    if (!input.hasBeenCleared())
        input.applyGain (0, 0, n, 0.5f);

    // Bit 0 of the flags asks for the samples; the graph and console copy is passed on regardless.
    if ((w.getDisplayFlags() & 1) != 0)
        w.showSamples (input, debugCopy.getAudio(), debugCopy.getAudioCount(), getSampleRate());
    debugCopy.tell (w);
}

//==================================================================================================
juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    if (editorFactory == nullptr)
        return nullptr;

    // Values the user may have changed through the host are noted first, so that the load which
    // follows in the new window can put them back.
    rememberValues();
    auto* editor = editorFactory (*this);
    // An editor that is no ProcessorWatcher is still returned to the host; it just receives no
    // audio or debug data.
    auto* newWatcher = dynamic_cast<ProcessorWatcher*> (editor);
    if (newWatcher != nullptr)
    {
        const juce::ScopedLock lock (pluginLock);
        newWatcher->setParameters (plugin != nullptr ? plugin->getParameters() : nullptr);
    }
    pluginEditor = editor;
    restoreOnLoad = true;
    {
        // Published last, once the window has its control table: from here on the audio thread may
        // call it.
        const juce::SpinLock::ScopedLockType guard (watcherLock);
        watcher = newWatcher;
    }
    return editor;
}

bool PluginAudioProcessor::hasEditor() const { return editorFactory != nullptr; }

void PluginAudioProcessor::setEditorFactory (EditorFactory factory) { editorFactory = std::move (factory); }

// A call for an editor other than the current one is ignored, so a late close can't detach a newer
// window.
void PluginAudioProcessor::editorClosing (juce::AudioProcessorEditor* editor)
{
    if (editor == nullptr || editor != pluginEditor)
        return;

    // Has to precede the unload below, after which there are no controls left to read.
    rememberValues();
    ProcessorWatcher* closing = nullptr;
    {
        // Taking the lock waits out a block that is feeding the window; with the pointer cleared,
        // no later block reaches it, and aboutToClose can run outside the lock.
        const juce::SpinLock::ScopedLockType guard (watcherLock);
        closing = watcher;
        watcher = nullptr;
    }
    if (closing != nullptr)
        closing->aboutToClose();
    // A closed window always leaves the processor without a mini plugin.
    unloadMiniPlugin();
    pluginEditor = nullptr;
    restoreOnLoad = false;
}

//==================================================================================================
bool PluginAudioProcessor::loadMiniPlugin (const char* name, bool silent)
{
    bool loaded = false;
    {
        const juce::ScopedLock lock (pluginLock);
        // The name may be the text of pluginName itself: copied before pluginName changes.
        const juce::String requested = name != nullptr ? juce::String::fromUTF8 (name) : juce::String();
        if (name != nullptr)
            pluginName = requested;
        // Waiting values are addressed by index and were meant for the old controls; in the new
        // table the same index may be something else.
        dropPendingHostValues();
        loaded = plugin->loadMiniPlugin (name != nullptr ? requested.toRawUTF8() : nullptr, silent);
        if (loaded)
        {
            if (restoreOnLoad)
                restoreValues();
            if (!debuggerOnly.load())
            {
                vorla::Graph* graph = nullptr;
                vorla::Console* console = nullptr;
                plugin->getDebugData (nullptr, &graph, &console);
                handleDebug (graph, console);
            }
        }
        // Cleared after a failed load too: a single attempt per opened window gets the remembered
        // values, and later loads start with the mini plugin's own.
        restoreOnLoad = false;
    }
    // Sent after the lock is released, so a host that reacts by reading parameters from another
    // thread isn't kept waiting.
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
    return loaded;
}

void PluginAudioProcessor::unloadMiniPlugin()
{
    {
        const juce::ScopedLock lock (pluginLock);
        dropPendingHostValues();
        plugin->unloadMiniPlugin();
        // Left set, this would make each block return early even though no debugger is awaited any
        // more.
        debuggerOnly = false;
    }
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}

void PluginAudioProcessor::rememberValues()
{
    const juce::ScopedLock lock (pluginLock);
    // setStateInformation can change pluginName without loading anything. The name test then keeps
    // the loaded mini plugin's values from being stored under the other's name.
    if (plugin == nullptr || !plugin->isLoaded() || pluginName != juce::String (plugin->getLibrary().getName()))
        return;

    lastKnown.plugin = pluginName;
    lastKnown.values.clear();
    for (int i = 0; i < plugin->getNumParameters(); ++i)
    {
        const auto key = ControlKey::of (plugin->getParameterName ((unsigned) i));
        if (key.isNotEmpty())
            lastKnown.values.emplace_back (key, plugin->getParameter ((unsigned) i));
    }
}

// Called with the plug-in lock held. Values are matched by key, not by index, so they survive
// reordered controls; a control without a stored value keeps the one it has.
void PluginAudioProcessor::restoreValues()
{
    if (lastKnown.plugin != juce::String (plugin->getLibrary().getName()))
        return;
    for (int i = 0; i < plugin->getNumParameters(); ++i)
    {
        const auto key = ControlKey::of (plugin->getParameterName ((unsigned) i));
        if (key.isEmpty())
            continue;
        // The later of two controls with one key holds the stored value, as in the saved state.
        for (auto it = lastKnown.values.rbegin(); it != lastKnown.values.rend(); ++it)
            if (it->first == key)
            {
                plugin->setParameter ((unsigned) i, it->second);
                break;
            }
    }
}

// The library is part of the plug-in object, so the pointer holds until the destructor.
const Library* PluginAudioProcessor::getLibrary() const { return plugin != nullptr ? &plugin->getLibrary() : nullptr; }

Library::Error PluginAudioProcessor::getError() const { return plugin != nullptr ? plugin->getError() : Library::none; }

void PluginAudioProcessor::resetError()
{
    if (plugin != nullptr)
        plugin->resetError();
}

void PluginAudioProcessor::getPresetList (juce::StringArray& list)
{
    const juce::ScopedLock lock (pluginLock);
    plugin->getPresetList (list);
}

void PluginAudioProcessor::getPluginList (juce::StringArray& list)
{
    const juce::ScopedLock lock (pluginLock);
    plugin->getPluginList (list);
}

void PluginAudioProcessor::getBackground (juce::Image& image)
{
    const juce::ScopedLock lock (pluginLock);
    plugin->getBackground (image);
}

// The lock covers the lookup alone. The table lies in the loaded object, so the pointer must not
// be used past the next load or unload.
MiniPlugin::Parameters* PluginAudioProcessor::getControlTable()
{
    const juce::ScopedLock lock (pluginLock);
    return plugin->getParameters();
}

void PluginAudioProcessor::onParameter (int index, float value)
{
    const juce::ScopedLock lock (pluginLock);
    plugin->onControl (index, value);
}

// Waits for the block in progress; once this returns with true set, later blocks return before
// they touch the mini plugin.
void PluginAudioProcessor::setDebuggerOnly (bool only)
{
    const juce::ScopedLock lock (pluginLock);
    debuggerOnly = only;
}

// Goes to the 32 voices whether or not they are sounding; an effect has none and returns at once.
void PluginAudioProcessor::onPitchWheel (int value)
{
    if (synth == nullptr)
        return;
    const juce::ScopedLock lock (pluginLock);
    if (debuggerOnly.load())
        return;
    for (int j = 0; j < MiniPlugin::maxVoices; ++j)
        synth->getVoice (j)->onPitchWheel (value);
}

void PluginAudioProcessor::onControlChange (int controller, int value)
{
    if (synth == nullptr)
        return;
    const juce::ScopedLock lock (pluginLock);
    if (debuggerOnly.load())
        return;
    for (int j = 0; j < MiniPlugin::maxVoices; ++j)
        synth->getVoice (j)->onControlChange (controller, value);
}

juce::String PluginAudioProcessor::getPluginName()
{
    const juce::ScopedLock lock (pluginLock);
    return pluginName;
}

juce::Point<int> PluginAudioProcessor::getWindowSize()
{
    const juce::ScopedLock lock (pluginLock);
    return { uiWidth, uiHeight };
}

juce::Range<float> PluginAudioProcessor::getParameterRange (int index)
{
    const juce::ScopedLock lock (pluginLock);
    auto* table = plugin != nullptr ? plugin->getParameters() : nullptr;
    // Without such a control the range is 0 to 1, for which normalise and denormalise leave a
    // value in that range unchanged.
    if (table == nullptr || index < 0 || index >= MiniPluginObject::controlCount (*table))
        return { 0.0f, 1.0f };
    const auto& control = table->controls[index];
    return { control.min, control.max };
}

// In a range of -12 to 12, the value 6 gives 18 / 24 = 0.75. A range of no length gives 0, which
// avoids dividing by zero.
float PluginAudioProcessor::normalise (juce::Range<float> range, float controlValue)
{
    const float length = range.getEnd() - range.getStart();
    if (length == 0.0f)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (controlValue - range.getStart()) / length);
}

// The inverse of normalise: 0.75 in a range of -12 to 12 gives -12 + 0.75 * 24 = 6.
float PluginAudioProcessor::denormalise (juce::Range<float> range, float normalised)
{
    return range.getStart() + juce::jlimit (0.0f, 1.0f, normalised) * (range.getEnd() - range.getStart());
}

float PluginAudioProcessor::getHostValue (int index)
{
    if (index < 0 || index >= MiniPlugin::maxControls)
        return 0.0f;
    // The message thread may wait for a load to finish. Other threads, the audio thread among
    // them, must not, and answer with the waiting value or the last one seen.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::ScopedLock lock (pluginLock);
        return readHostValue (index);
    }
    const juce::ScopedTryLock locked (pluginLock);
    if (locked.isLocked())
        return readHostValue (index);
    const float pending = pendingHostValues[index].load();
    return std::isnan (pending) ? seenHostValues[index].load() : pending;
}

void PluginAudioProcessor::setHostValue (int index, float normalised)
{
    // NaN is refused because in a waiting slot it means "empty".
    if (index < 0 || index >= MiniPlugin::maxControls || std::isnan (normalised))
        return;
    normalised = juce::jlimit (0.0f, 1.0f, normalised);
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::ScopedLock lock (pluginLock);
        writeHostValue (index, normalised);
        return;
    }
    const juce::ScopedTryLock locked (pluginLock);
    if (locked.isLocked())
    {
        writeHostValue (index, normalised);
        return;
    }
    // The value goes in before the flag. The other way round, a block could take the flag, find
    // the slot still empty, and leave the value lying until the next flag.
    pendingHostValues[index] = normalised;
    hostValuesPending = true;
}

// The four below run with the plug-in lock held.
float PluginAudioProcessor::readHostValue (int index)
{
    // A waiting value is newer than the control's own, so the host reads back what it last set.
    const float pending = pendingHostValues[index].load();
    if (!std::isnan (pending))
        return pending;
    auto* table = plugin != nullptr ? plugin->getParameters() : nullptr;
    if (table == nullptr || index >= MiniPluginObject::controlCount (*table))
        return 0.0f;
    const auto& control = table->controls[index];
    const float value = normalise ({ control.min, control.max }, plugin->getParameter ((unsigned) index));
    seenHostValues[index] = value;
    return value;
}

// The slot is emptied before the table is consulted, so a value for a control that the mini plugin
// doesn't have is dropped and not kept for a later one.
void PluginAudioProcessor::writeHostValue (int index, float normalised)
{
    // A value that waited is older than this one.
    pendingHostValues[index] = std::numeric_limits<float>::quiet_NaN();
    auto* table = plugin != nullptr ? plugin->getParameters() : nullptr;
    if (table == nullptr || index >= MiniPluginObject::controlCount (*table))
        return;
    const auto& control = table->controls[index];
    plugin->setParameter ((unsigned) index, denormalise ({ control.min, control.max }, normalised));
    seenHostValues[index] = normalised;
}

void PluginAudioProcessor::applyPendingHostValues()
{
    // The flag spares most blocks the walk through the slots. It is taken before the slots are
    // read, so a value announced during the walk raises it again for the next block.
    if (!hostValuesPending.exchange (false))
        return;
    for (int i = 0; i < MiniPlugin::maxControls; ++i)
    {
        const float pending = pendingHostValues[i].exchange (std::numeric_limits<float>::quiet_NaN());
        if (!std::isnan (pending))
            writeHostValue (i, pending);
    }
}

// seenHostValues is left alone, so getHostValue still has an answer while a load holds the lock.
void PluginAudioProcessor::dropPendingHostValues()
{
    hostValuesPending = false;
    for (auto& pending : pendingHostValues)
        pending = std::numeric_limits<float>::quiet_NaN();
}

// Runs with the plug-in lock held, which keeps the graph and console alive while they are copied.
// If the window's lock is busy, this update is skipped.
void PluginAudioProcessor::handleDebug (vorla::Graph* graph, vorla::Console* console)
{
    const juce::SpinLock::ScopedTryLockType guard (watcherLock);
    if (!guard.isLocked() || watcher == nullptr)
        return;
    debugCopy.take (nullptr, 0, graph, console, consoleLock());
    debugCopy.tell (*watcher);
}

vorla::Lock& PluginAudioProcessor::consoleLock() const
{
    return plugin != nullptr ? plugin->getLibrary().getConsoleLock() : vorla::Console::_lock;
}

//==================================================================================================
int PluginAudioProcessor::getNumParameters()
{
    const juce::ScopedLock lock (pluginLock);
    return plugin != nullptr ? plugin->getNumParameters() : MiniPlugin::maxControls;
}

const juce::String PluginAudioProcessor::getParameterName (int index)
{
    const juce::ScopedLock lock (pluginLock);
    return plugin != nullptr && index >= 0 ? plugin->getParameterName ((unsigned) index) : juce::String();
}

// In the control's own units, unlike getHostValue, which gives 0 to 1.
float PluginAudioProcessor::getParameter (int index)
{
    const juce::ScopedLock lock (pluginLock);
    return plugin != nullptr && index >= 0 ? plugin->getParameter ((unsigned) index) : 0.0f;
}

const juce::String PluginAudioProcessor::getParameterText (int index) { return juce::String (getParameter (index), 2); }

// Also in the control's own units; the plug-in object limits the value to the control's range.
void PluginAudioProcessor::setParameter (int index, float value)
{
    const juce::ScopedLock lock (pluginLock);
    if (plugin != nullptr && index >= 0)
        plugin->setParameter ((unsigned) index, value);
}

int PluginAudioProcessor::getNumPrograms()
{
    const juce::ScopedLock lock (pluginLock);
    return plugin != nullptr ? plugin->getNumPresets() : 0;
}

void PluginAudioProcessor::setCurrentProgram (int index)
{
    currentProgram = index;
    const juce::ScopedLock lock (pluginLock);
    // Copies the preset's values into the control table and then notifies the mini plugin; the
    // lock keeps the library loaded throughout.
    plugin->setCurrentPreset (index);
}

const juce::String PluginAudioProcessor::getProgramName (int index)
{
    const juce::ScopedLock lock (pluginLock);
    return plugin->getPresetName (index);
}

//==================================================================================================
void PluginAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement xml (stateTag);
    {
        const juce::ScopedLock lock (pluginLock);
        // Hosts keep these bytes: the state's own attributes lead, then one per control, whose key
        // never takes one of theirs.
        xml.setAttribute ("uiWidth", uiWidth);
        xml.setAttribute ("uiHeight", uiHeight);
        xml.setAttribute ("plugin", pluginName);

        const bool current = plugin->isLoaded() && pluginName == juce::String (plugin->getLibrary().getName());
        // With A loaded and a restored state that names B, `current` is false and lastKnown
        // belongs to B, so B's values are written back and not A's.
        if (current || lastKnown.plugin != pluginName)
        {
            for (int i = 0; i < plugin->getNumParameters(); ++i)
            {
                const auto key = ControlKey::of (plugin->getParameterName ((unsigned) i));
                if (key.isNotEmpty())
                    xml.setAttribute (key, (double) plugin->getParameter ((unsigned) i));
            }
        }
        else
        {
            // The mini plugin of this state isn't loaded (the window is closed): its last known
            // values stand in, so that saving never loses them.
            for (auto& [key, value] : lastKnown.values)
                xml.setAttribute (key, (double) value);
        }
    }
    copyXmlToBinary (xml, destination);
}

// A record that is damaged or has another tag changes nothing at all.
void PluginAudioProcessor::setStateInformation (const void* data, int size)
{
    auto xml = stateFromBinary (data, size);
    if (xml == nullptr || !xml->hasTagName (stateTag))
        return;

    {
        // A host may save and restore from threads of its own: the saved fields change under the
        // lock that saving reads them under.
        const juce::ScopedLock lock (pluginLock);
        uiWidth = windowSide (xml->getIntAttribute ("uiWidth", uiWidth), uiWidth);
        uiHeight = windowSide (xml->getIntAttribute ("uiHeight", uiHeight), uiHeight);
        pluginName = xml->getStringAttribute ("plugin");
        lastKnown.plugin = pluginName;
        lastKnown.values.clear();
        for (int a = 0; a < xml->getNumAttributes(); ++a)
        {
            const auto& key = xml->getAttributeName (a);
            // An attribute counts as a control's value only if ControlKey::of returns its name
            // unchanged.
            if (ControlKey::of (key) == key && key.isNotEmpty())
                lastKnown.values.emplace_back (key, (float) xml->getAttributeValue (a).getDoubleValue());
        }

        // The values go by name into whatever mini plugin is loaded now; restoring loads nothing.
        for (int i = 0; i < plugin->getNumParameters(); ++i)
        {
            const auto key = ControlKey::of (plugin->getParameterName ((unsigned) i));
            // A control that the state doesn't mention keeps its present value.
            const float value = key.isNotEmpty() && xml->hasAttribute (key) ? (float) xml->getDoubleAttribute (key)
                                                                            : plugin->getParameter ((unsigned) i);
            plugin->setParameter ((unsigned) i, value);
        }
    }
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}
