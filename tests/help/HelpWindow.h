#pragma once

#include "studio/help/Help.h"
#include "studio/help/HelpSettings.h"
#include "tests/framework-extensions/Wait.h"
#include "tests/support/OnScreen.h"
#include "window/start/StartHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace HelpTesting
{
/** A copy of a real bundle ("Orvane" or "Tuvane") alone in a temporary folder, so that the tests
    also show that the bundle needs nothing outside itself; no mini plugin lies beside it. */
juce::File bundleCopy (const juce::String& name = "Orvane");

/** Help settings for the bundle copy. */
Code::HelpSettings settingsForBundleCopy (const juce::String& name = "Orvane");

/** Stands in for the studio pane: editor tabs, the resizer bar and the help browser side by side,
    laid out as the studio lays them out. */
class Pane : public juce::Component
{
public:
    Pane();
    void resized() override;
    void setDivider (int x);

    juce::Component tabs;
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar bar{ &layout, 1, true };
    Code::Help help;
};

/** A window on the screen holding the pane; it also answers the start page. */
class Window : public juce::Component, public Code::StartHost
{
public:
    Window();
    ~Window() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    void showCode (bool show) override;
    void showHelp (bool show) override;
    Code::Help* getHelp() override { return &pane.help; }

    Pane pane;
    int showCodeCalls = 0, showHelpCalls = 0;
};

/** The pixels of part of the screen, read back from the display server. */
inline juce::Image grabScreen (juce::Rectangle<int> area) { return OnScreen::grab (area); }
using OnScreen::countPixels;

/** A page of ours on screen: mostly its white ground, with some of its headings' blue, and drawn
    all over: no black of an area that the page has not yet filled (its text is #222). */
bool looksLikeAPage (const juce::Image& image);

/** Reaps whatever descendants have ended; true when none is left. */
bool noProcessLeft();
} // namespace HelpTesting
