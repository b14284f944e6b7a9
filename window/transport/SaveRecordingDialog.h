#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The save dialog for a finished recording: the system's own dialog where there is one, titled
    "Save Recording...", for "*.wav" files, warning before an existing file is replaced. Destroying
    it closes a dialog that is still open without an answer. Message thread only. */
class SaveRecordingDialog
{
public:
    /** Opens the dialog; the answer is the chosen file, or an empty one when the user cancelled. */
    void open (std::function<void (const juce::File&)> answer);

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
