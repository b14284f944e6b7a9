/*
 * Draws a line of text over a progress fill, while a repeating timer runs a countdown that blanks
 * the text when it expires and rests at -1 in between.
 */
#include "studio/pane/StatusBar.h"

StatusBar::StatusBar (double& p)
    : juce::ProgressBar (p)
    , progress (p)
{
    setOpaque (false);
    setColour (backgroundColourId, juce::Colours::transparentBlack);
    setColour (fillColourId, juce::Colour (0xFFD3D3D3));
    face.setConnectedEdges (juce::Button::ConnectedOnRight);
    ticker.startTimer (tickMs);
}

StatusBar::~StatusBar() = default;

void StatusBar::showMessage (const juce::String& message, int milliseconds)
{
    setText (message);
    // Set outside setText, which returns early for an equal message, so repeating a message still
    // restarts its wait. 100 ms gives 3 ticks, and the fourth tick blanks the text.
    countdown = milliseconds / tickMs;
}

void StatusBar::setText (const juce::String& message)
{
    if (message == text)
        return;
    text = message;
    setTextToDisplay (message);
    repaint();
}

void StatusBar::tick()
{
    if (countdown == -1)
        return;
    if (countdown-- == 0)
    {
        countdown = -1;
        setText ({});
    }
}

void StatusBar::paint (juce::Graphics& g)
{
    face.setSize (getWidth(), getHeight());
    getLookAndFeel().drawButtonBackground (g, face, findColour (backgroundColourId), false, false);
    if (text.isEmpty())
        return;

    const auto inner = (float) juce::jmax (0, getWidth() - 2);
    // At a width of 102 the inner width is 100, so a progress of 0.25 fills 25 pixels; a negative
    // progress draws no fill.
    const auto fill = (float) juce::jlimit (0.0, (double) inner, progress * inner);
    if (fill > 0.0f)
    {
        juce::Path p;
        p.addRoundedRectangle (1.0f, 1.0f, fill, (float) getHeight() - 2.0f, 3.0f, 3.0f, true, false, true, false);
        g.setColour (findColour (fillColourId));
        g.fillPath (p);
    }
    g.setColour (juce::Colours::black);
    g.setFont ((float) getHeight() * 0.6f);
    g.drawText (text, juce::Rectangle<int> (10, 0, getWidth(), getHeight()), juce::Justification::centredLeft, false);
}
