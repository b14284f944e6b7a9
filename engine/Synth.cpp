/*
 * Passes the playback rate straight to the framework's synthesiser, adding nothing.
 */
#include "engine/Synth.h"

void Synth::setCurrentPlaybackSampleRate (double rate) { juce::Synthesiser::setCurrentPlaybackSampleRate (rate); }
