/*
 * Fills the example box for either build; the transport row later passes the chosen item's text to
 * the player and, in the synth build, uses its id as a table index plus one.
 */
#include "window/transport/ExampleItems.h"

#include "engine/player/Piece.h"

const char* const ExampleItems::sounds[14] = {
    "acousticguitar.wav", "ainttalkinboutcode.wav", "constanttone.wav", "drumpattern.wav",    "drumwithnoise.wav",
    "drumwithreverb.wav", "electricguitar.wav",     "leftrightEP.wav",  "leftrightsynth.wav", "mandolin.wav",
    "metronome.wav",      "sawtooth.wav",           "sine.wav",         "stereosynth.wav",
};

const char* const ExampleItems::voices[9] = {
    "voice-hello.wav",   "voice-counting.wav", "voice-pangram.wav", "voice-sibilance.wav", "voice-vowels.wav",
    "voice-whisper.wav", "voice-deep.wav",     "voice-high.wav",    "voice-announcer.wav",
};

void ExampleItems::fill (juce::ComboBox& box, bool synth)
{
    box.clear (juce::dontSendNotification);
    if (synth)
    {
        // Ids start at 1 because a JUCE combo box reserves 0 for no selection.
        for (int i = 0; i < (int) std::size (PIECE); ++i)
            box.addItem (PIECE[i].midiFile, i + 1);
        box.addSeparator();
        return;
    }

    // The running id gives the sounds 1 to 14 and the voices 15 to 23, just below the plot item's
    // 24; a longer list must move the constants in the header.
    int id = 1;
    for (const auto* name : sounds)
        box.addItem (name, id++);
    box.addSeparator();
    juce::PopupMenu spoken;
    for (const auto* name : voices)
        spoken.addItem (id++, name);
    box.getRootMenu()->addSubMenu ("Voices", spoken);
    box.addSeparator();
    box.addItem (plotImpulseResponse, plotImpulseResponseId);
}
