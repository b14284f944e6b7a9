#pragma once

#include "vorla/MiniPluginLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the window takes from one control record, read safely.

    The record comes from the user's code, so nothing in it is trusted: texts may lack their end
    byte or not be UTF-8, the range may be empty, reversed or not a number, and the option count
    may lie. The record itself is never written; only the window's view of it is made sane. */
struct ControlSpec
{
    static ControlSpec from (const MiniPlugin::Control&);

    /** The table's count as the host uses it: 0 to 128. */
    static int countOf (const MiniPlugin::Parameters&) noexcept;

    /** A text field up to its first zero byte or its end; bytes that are not UTF-8 show as U+FFFD. */
    static juce::String textOf (const char* field, int fieldSize);

    juce::String name;
    int type = 0;
    double min = 0.0, max = 1.0;
    float initial = 0.0f;
    MiniPlugin::Bounds bounds{ -1, -1, -1, -1 };
    juce::StringArray options;

    bool isAutoSized() const noexcept;
    bool hasComponent() const noexcept { return type >= MiniPlugin::Dial && type <= MiniPlugin::Wheel; }
    bool isSliderBased() const noexcept;
};
