/*
 * Stateless routing between the audio thread, the window's flag word and the displays: feed hands
 * a block to one display, and tick renews the word and drives the spectral displays.
 */
#include "displays/DisplayFeed.h"

#include "displays/AudioOscilloscope.h"
#include "displays/Sonogram.h"
#include "displays/Spectroscope.h"

namespace drow
{
void DisplayFeed::feed (int flags, const Displays& displays, const juce::AudioBuffer<float>& mono, const float* debug,
                        int debugCount, float sampleRate)
{
    if ((flags & feedOn) == 0)
        return;

    // A pointer with a count of zero is treated as no debug signal.
    const bool withDebug = debug != nullptr && debugCount != 0;
    const int n = mono.getNumSamples();

    if (auto* scope = displays.oscilloscope; scope != nullptr && (flags & scopeTab) != 0)
    {
        scope->setSampleRate (sampleRate);
        if (withDebug)
            scope->copySamples (mono, debug, debugCount);
        else
            scope->copySamples (mono);
        return;
    }

    SpectralDisplay* spectral = nullptr;
    if (displays.spectroscope != nullptr && (flags & spectrumTab) != 0)
        spectral = displays.spectroscope;
    else if (displays.sonogram != nullptr && (flags & sonogramTab) != 0)
        spectral = displays.sonogram;

    if (spectral == nullptr || mono.getNumChannels() == 0)
        return;

    spectral->setSampleRate (sampleRate);
    // One count serves both arrays, so it is the smaller: a block of 512 with 480 debug samples
    // passes 480.
    if (withDebug)
        spectral->copySamples (mono.getReadPointer (0), debug, juce::jmin (debugCount, n));
    else
        spectral->copySamples (mono.getReadPointer (0), n);
}

int DisplayFeed::tick (int flags, int currentTabIndex, const Displays& displays)
{
    // Tab 1 gives (2 << 1) + 1 = 5, which is feedOn and spectrumTab. A word with the feed off is
    // left unchanged.
    if ((flags & feedOn) != 0)
        flags = (2 << currentTabIndex) + 1;

    // The oscilloscope has no branch because it draws on its own timer.
    if (displays.spectroscope != nullptr && (flags & spectrumTab) != 0)
    {
        displays.spectroscope->process();
        displays.spectroscope->timerCallback();
    }
    else if (displays.sonogram != nullptr && (flags & sonogramTab) != 0)
    {
        displays.sonogram->process();
        displays.sonogram->timerCallback();
    }
    return flags;
}
} // namespace drow
