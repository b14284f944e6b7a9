#pragma once

#include <juce_core/juce_core.h>

/** Names and saves the files that recordings and measurements are written to. */
namespace RecordingFiles
{
/** "name.ext" in the folder, or "name (2).ext", "name (3).ext" ... when that is taken. */
juce::File numbered (const juce::File& folder, const juce::String& name, const juce::String& extension);

/** A new recording file in the system's temporary folder. */
juce::File temporary (const juce::String& name);

/** Copies a finished recording to where the user asked for it and deletes the recording. The copy is
    written beside the destination and renamed onto it only once complete, so a failure leaves both the
    recording and whatever file was at the destination as they were, and returns false. */
bool save (const juce::File& recording, const juce::File& destination);
} // namespace RecordingFiles
