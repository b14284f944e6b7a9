#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The studio's one-line message and progress display: the build's progress as a fill behind the
    text, and a message that can clear itself after a while. Message thread. */
class StatusBar : public juce::ProgressBar
{
public:
    /** The progress fill behind the text. */
    enum ColourIds
    {
        fillColourId = 0x1001B00
    };

    /** The progress value belongs to the studio; 0 to 1 fills the bar, values outside are clamped. */
    explicit StatusBar (double& progress);
    ~StatusBar() override;

    /** Shows a message and clears it after about that many milliseconds. */
    void showMessage (const juce::String& message, int milliseconds);

    /** Sets a message that stays until it is replaced; a countdown still running clears it. */
    void setText (const juce::String& message);
    const juce::String& getText() const noexcept { return text; }

    /** Makes the message shown now stay: a countdown still running no longer clears it. */
    void keep() noexcept { countdown = -1; }

    /** Ticks left before the message is cleared; -1 while it stays. */
    int getCountdown() const noexcept { return countdown; }

    /** Advances the countdown by one tick of its 30 ms timer. */
    void tick();

    void paint (juce::Graphics&) override;

    static constexpr int tickMs = 30;

private:
    struct Ticker : juce::Timer
    {
        explicit Ticker (StatusBar& b)
            : bar (b)
        {
        }
        void timerCallback() override { bar.tick(); }
        StatusBar& bar;
    };

    double& progress;
    juce::String text;
    int countdown = -1;
    /** Never shown: it only gives the look's button-background drawing a button to draw. */
    juce::TextButton face;
    Ticker ticker{ *this };
};
