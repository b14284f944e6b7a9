#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace drow
{
/** The common base of the signal displays: what they share in settings (sample rate, amplitude
    range, normalising), the amplitude maps, and the dark look of their right-click menus.

    The audio thread hands samples over through copySamples; everything else runs on the
    message thread. */
class GraphicalComponent : public juce::Component, public juce::TimeSliceClient, public juce::Timer
{
public:
    class LookAndFeel;
    class PopupString;
    class Spectrum;

    /** Values of amplitudeRange. */
    enum AmplitudeRange
    {
        linear = 0,
        logarithmic60 = 1,
        logarithmic100 = 2
    };

    GraphicalComponent();
    ~GraphicalComponent() override;

    /** Message thread: consumes what the audio thread handed over and renders it. */
    virtual void process() = 0;

    /** Audio thread. Keeps a copy of the samples for process(); resizes only when the count changes. */
    virtual void copySamples (const float* samples, int numSamples);

    /** Audio thread. As above for several channels, keeping at each position the value of the
        largest magnitude. */
    virtual void copySamples (float** channels, int numSamples, int numChannels);

    int useTimeSlice() override;
    void timerCallback() override {}

    /** Magnitude maps onto 0 ... 1: clamped linear, and logarithmic over 60 and 100 dB. */
    static float toLinear (float x) noexcept;
    static float toLogarithmic60 (float x) noexcept;
    static float toLogarithmic (float x) noexcept;

    /** The magnitude map chosen by amplitudeRange. */
    float toAmplitude (float x) const noexcept;

    void setSampleRate (float rate) noexcept { sampleRate.store (rate, std::memory_order_relaxed); }
    float getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }

    LookAndFeel& getDisplayLook() noexcept { return *look; }

    /** Copies of the base's sample block, for whoever drives process() by time slices. */
    int getNumSamplesHeld() const;
    bool areSamplesWaiting() const noexcept { return samplesWaiting.load (std::memory_order_relaxed); }

    int amplitudeRange = linear;
    bool normalise = false;

    /** Colours of the menus' look. */
    static constexpr juce::uint32 menuBackground = 0xff404040, menuText = 0xffffffff,
                                  menuHighlightedBackground = 0xff264f78, menuHighlightedText = 0xffffffff;

    /** Menu ids shared by every display menu: the low byte of an id is the value chosen. */
    enum MenuId
    {
        menuChoiceMask = 0xff,
        menuGroupMask = 0xff00,
        latchMenu = 0x100,
        frequencyAxisMenu = 0x100,
        amplitudeMenu = 0x200,
        normaliseItem = 0x203,
        windowMenu = 0x300,
        fftSizeMenu = 0x400
    };

    /** The display's right-click menu as it stands, and what choosing one of its ids does. */
    virtual juce::PopupMenu createMenu() const { return {}; }
    virtual void applyMenuChoice (int) {}

    /** A press of the right button opens the menu. */
    void mouseDown (const juce::MouseEvent&) override;

    /** The "Amplitude Range" sub-menu, with the current range and normalising ticked. */
    juce::PopupMenu createAmplitudeMenu() const;

    /** Applies an amplitude or normalise choice; false when the id is of another group. */
    bool applyAmplitudeChoice (int menuId);

    /** Adds one labelled item to a display menu, in the display's label style. */
    static void addMenuItem (juce::PopupMenu&, int id, const char* text, bool ticked);
    static void addSubMenu (juce::PopupMenu&, const char* text, const juce::PopupMenu&);
    static void addSectionHeader (juce::PopupMenu&, const char* text);

    /** Shows a menu modally in the display look; returns the chosen id, 0 when dismissed. */
    int showMenu (juce::PopupMenu&);

protected:
    void markSamplesWaiting() noexcept { samplesWaiting.store (true, std::memory_order_relaxed); }

    juce::CriticalSection lock;
    bool paused = false;
    std::atomic<bool> samplesWaiting{ true };
    int timeSliceInterval = 5;
    int numSamples = 0;
    juce::HeapBlock<float> samples;
    std::atomic<float> sampleRate{ 44100.0f };

private:
    void resizeBlock (int n);

    std::unique_ptr<LookAndFeel> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicalComponent)
};
} // namespace drow
