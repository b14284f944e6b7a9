#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the tests that open real windows need from the display they run on. */

/** Runs the message loop until the condition holds; false when it still fails after the time limit. */
bool waitUntil (const std::function<bool()>& condition, int limitMs = 10000);

/** Runs one of the X server's command-line tools to its end; a failure fails the test. */
void runTool (const juce::StringArray& command);

/** The X server's own input: moves the pointer and presses a mouse button or a key, as a user would. */
void xdotool (const juce::StringArray& arguments);

/** Moves the pointer onto the component, waits until the component knows it is there (so its
    window is mapped where the test thinks), and clicks; false when the pointer never got there. */
bool click (juce::Component& c, float across = 0.5f);

/** Keeps a picture of a component where the person running the tests asked for one
    (VEMO_SCREENSHOTS names the folder); nothing otherwise. */
void snapshot (juce::Component& c, const juce::String& name);
