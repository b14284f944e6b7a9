/*
 * Opens the save dialog without blocking and passes its result on.
 */
#include "window/transport/SaveRecordingDialog.h"

void SaveRecordingDialog::open (std::function<void (const juce::File&)> answer)
{
    // Held in a member because launchAsync() returns at once and the chooser must outlive this
    // call.
    chooser = std::make_unique<juce::FileChooser> ("Save Recording...", juce::File(), "*.wav");
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    chooser->launchAsync (flags,
                          [answer = std::move (answer)] (const juce::FileChooser& fc) { answer (fc.getResult()); });
}
