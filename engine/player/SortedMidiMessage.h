#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A MIDI message that sorts by its time stamp, earliest first. Messages with equal stamps may end
    up in any order. */
struct SortedMidiMessage : juce::MidiMessage
{
    using juce::MidiMessage::MidiMessage;
    SortedMidiMessage (const juce::MidiMessage& m)
        : juce::MidiMessage (m)
    {
    }

    bool operator<(const SortedMidiMessage& other) const noexcept { return getTimeStamp() < other.getTimeStamp(); }
};
