#include "window/studio/StudioHost.h"
#include "tests/engine/MiniPluginFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{
/** Whether the thread is waiting on a lock right now (in the kernel's futex wait). Where the
    kernel does not tell, the answer is yes: the test then only loses its power to catch the fault. */
bool waitsOnALock (pid_t thread)
{
    std::ifstream in ("/proc/self/task/" + std::to_string (thread) + "/syscall");
    if (!in.is_open())
        return true;
    long call = -1; // a thread that runs reads "running"
    in >> call;
    return call == SYS_futex;
}

/** A load through the window's side, while a block holds the plug-in lock inside the mini
    plugin's process from the moment the new control table is shown: the window reaches the plug-in
    object after that only once the block has let the lock go. */
TEST (StudioHostTest, AfterALoadTheWindowReachesThePluginObjectOnlyUnderThePluginLock)
{
    MiniPluginFolder plugins;
    plugins.install ("EffectProcessWaits", "Gated");
    const auto gate = plugins.folder.getChildFile ("gate");
    gate.createDirectory();
    setenv ("VEMO_FIXTURE_GATE", gate.getFullPathName().toRawUTF8(), 1);

    PluginAudioProcessor processor (IPlugin::Effect);
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    const pid_t window = (pid_t)::syscall (SYS_gettid);
    std::thread audio, opener;
    std::atomic<bool> loaded{ false };

    juce::Component shownWindow;
    StudioHost host (
        processor, shownWindow,
        [&] (MiniPlugin::Parameters* table)
        {
            if (table == nullptr || audio.joinable())
                return;
            audio = std::thread (
                [&]
                {
                    juce::AudioBuffer<float> buffer (3, 64);
                    buffer.clear();
                    juce::MidiBuffer midi;
                    processor.processBlock (buffer, midi);
                });
            while (!gate.getChildFile ("entered").exists())
                std::this_thread::yield();
            // The gate opens once the window waits for the lock, or once the load is over.
            opener = std::thread (
                [&]
                {
                    while (!loaded.load() && !waitsOnALock (window))
                        std::this_thread::yield();
                    gate.getChildFile ("release").create();
                });
        },
        [] { return nullptr; });

    EXPECT_TRUE (host.loadMiniPlugin ("Gated", true));
    const bool blockWentOn = gate.getChildFile ("left").exists();
    loaded = true;
    ASSERT_TRUE (audio.joinable());
    audio.join();
    opener.join();
    EXPECT_TRUE (blockWentOn) << "the window reached the plug-in object while the block held the lock";
    unsetenv ("VEMO_FIXTURE_GATE");
}
} // namespace
