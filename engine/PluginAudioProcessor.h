#pragma once

#include "engine/AudioDebugBuffer.h"
#include "engine/DebugCopy.h"
#include "engine/IPlugin.h"
#include "engine/PositionSnapshot.h"
#include "engine/ProcessorWatcher.h"
#include "engine/player/ExamplePlayer.h"
#include "engine/recorder/Recorder.h"
#include "vorla/MiniPluginLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Orvane;
class Tuvane;

/** The processor the host talks to, one per plug-in instance, in both deliverables: the plug-in
    type, synth or effect, is the constructor's argument. It owns the plug-in object, forwards the
    host's parameter and program requests to it in the controls' own units, runs it from the
    render thread and offers the window and the studio the operations that load and unload mini
    plugins.

    Every call into the plug-in object from a thread other than the render thread holds the
    plug-in lock; the render thread only tries it, and a block that finds it busy passes through
    unchanged. */
class PluginAudioProcessor : public juce::AudioProcessor, private ExamplePlayer::Host, private juce::ChangeListener
{
public:
    /** The build's plug-in type: synth (Orvane) or effect (Tuvane). */
    using Type = IPlugin::Type;

    explicit PluginAudioProcessor (Type);
    ~PluginAudioProcessor() override;

    //==============================================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    void reset() override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float value) override;

    int getNumPrograms() override;
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int size) override;

    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool silenceInProducesSilenceOut() const override { return false; }

    //==============================================================================================
    /** Message thread. The window's maker, given by the deliverable's entry; the window must also
        be a ProcessorWatcher to be told anything. Without one the processor has no window. */
    using EditorFactory = std::function<juce::AudioProcessorEditor*(PluginAudioProcessor&)>;
    void setEditorFactory (EditorFactory);

    /** Message thread, before the framework deletes the window: captures the values of the
        current mini plugin, lets the window close (which unloads the mini plugin), and makes sure
        the render thread no longer reaches the window. */
    void editorClosing (juce::AudioProcessorEditor*);

    /** Message thread. Loads a mini plugin by name (null: the current name again); `silent`
        suppresses the message boxes. When the window opened just before, the last known values of
        `pluginName` go back into it by name. */
    bool loadMiniPlugin (const char* name, bool silent);
    /** Message thread. Destroys the mini plugin's object and closes its library. */
    void unloadMiniPlugin();

    /** The plug-in object as synth host (synth build) or effect host (effect build); else null. */
    Orvane* getSynth() const noexcept { return synth; }
    Tuvane* getEffect() const noexcept { return effect; }

    /** Null only while the processor is being built or destroyed. */
    const Library* getLibrary() const;
    Library::Error getError() const;
    void resetError();
    void getPresetList (juce::StringArray&);
    void getPluginList (juce::StringArray&);
    /** Message thread: the mini plugin's background image and control table, under the plug-in
        lock as every call into the plug-in object. */
    void getBackground (juce::Image&);
    MiniPlugin::Parameters* getControlTable();

    /** Message thread. A debug build installed for a debugging session runs only in the debug
        host: a fault in the host's own process would take the host down before the debugger could
        catch it. While set, every block passes through as one that finds the plug-in lock busy,
        and neither the render thread nor the window's wheels call into the mini plugin; loading
        it stays as it is. Unloading the mini plugin clears it. */
    void setDebuggerOnly (bool);
    /** Any thread. */
    bool isDebuggerOnly() const noexcept { return debuggerOnly.load(); }

    /** Message thread: a control of the window changed; the mini plugin is told. */
    void onParameter (int index, float value);
    /** Message thread: the window's wheels reach every voice (synth build). */
    void onPitchWheel (int value);
    void onControlChange (int controller, int value);

    /** Any thread: the current mini plugin's name and the window size a state gave, read under the
        plug-in lock, since a host may restore a state from a thread of its own. */
    juce::String getPluginName();
    juce::Point<int> getWindowSize();

    /** Any thread: the lowest and highest value of control `index`, or 0..1 when it has none. */
    juce::Range<float> getParameterRange (int index);

    /** A control's value as the host sees it, 0..1 over its range, and back. */
    static float normalise (juce::Range<float> range, float controlValue);
    static float denormalise (juce::Range<float> range, float normalised);

    /** Any thread: control `index` in the host's 0..1. The message thread takes the plug-in lock;
        every other thread only tries it, since hosts apply their automation on the render thread
        and a load may hold the lock behind a message box. A value set while the lock is busy
        waits for the next block that gets the lock, and a read meanwhile answers that value, or
        the last one seen. */
    float getHostValue (int index);
    void setHostValue (int index, float normalised);

    /** Render or message thread, while the records stay (a mini plugin's stay while the plug-in
        lock is held): hands the graph and the console text to the window, when there is one and
        it is not busy. */
    void handleDebug (vorla::Graph*, vorla::Console*);

    //==============================================================================================
    // Read and written by the window and the studio on the message thread; the render thread
    // publishes the atomic ones without a lock.
    juce::MidiKeyboardState keyboardState;
    PositionSnapshot lastPosInfo;
    int uiWidth, uiHeight;
    juce::String pluginName;
    const Type type;
    std::atomic<bool> suspended{ false };
    std::atomic<double> processMs{ 0.0 };

    /** The recorder (its lock is held by the render thread for a whole block) and the example
        material; the window's transport row works on both. */
    Recorder recorder;
    ExamplePlayer player;

private:
    double getHostSampleRate() const override { return getSampleRate(); }
    void setControl (int index, float value) override { setParameter (index, value); }
    juce::File getResourcesFolder (const char* bundleIdentifier) const override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void renderSynth (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    float readHostValue (int index);
    void writeHostValue (int index, float normalised);
    void applyPendingHostValues();
    void dropPendingHostValues();
    bool debuggerStopped();
    void loadPlugin();
    void rememberValues();
    void restoreValues();
    void takeTime (double startMs);
    void feedWatcher (ProcessorWatcher&, juce::AudioBuffer<float>& buffer);
    /** The console lock of the open mini plugin, which its own writer takes. */
    vorla::Lock& consoleLock() const;

    struct LastKnownValues
    {
        juce::String plugin;
        std::vector<std::pair<juce::String, float>> values; // by control key
    };

    std::unique_ptr<IPlugin> plugin;
    Orvane* synth = nullptr;
    Tuvane* effect = nullptr;
    int currentProgram = 0;
    juce::CriticalSection pluginLock;

    EditorFactory editorFactory;
    juce::AudioProcessorEditor* pluginEditor = nullptr;
    /** What the render thread may reach of the window; it only tries the lock and skips the feed
        when the window is being opened or closed. The lock also guards the copy of the mini
        plugin's debug records on its way to the window. */
    ProcessorWatcher* watcher = nullptr;
    juce::SpinLock watcherLock;
    DebugCopy debugCopy;

    /** The host's values that found the plug-in lock busy (not-a-number where none waits), and the
        last value each control was seen with; both in the host's 0..1. */
    std::atomic<float> pendingHostValues[MiniPlugin::maxControls];
    std::atomic<float> seenHostValues[MiniPlugin::maxControls];
    std::atomic<bool> hostValuesPending{ false };

    std::atomic<bool> debuggerOnly{ false };

    LastKnownValues lastKnown;
    bool restoreOnLoad = false;

    juce::AudioDebugBuffer input;
    /** The debugger stopped the synth in an earlier block; the next block that runs resets the
        voices and stays silent. Render thread only. */
    bool wasStopped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};
