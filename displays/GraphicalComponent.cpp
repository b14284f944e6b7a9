/*
 * Common ground of the displays: it holds the latest block of samples, runs process() on it from a
 * time slice, and supplies the popup menu and amplitude scale. The copySamples functions write the
 * block under lock and call markSamplesWaiting, and useTimeSlice calls process() only while
 * samplesWaiting is set. A right click builds the menu through createMenu and passes the chosen id
 * to applyMenuChoice, both of which a display can extend.
 */
#include "displays/GraphicalComponent.h"

#include "displays/GraphicalComponentLookAndFeel.h"
#include "displays/PopupString.h"

namespace drow
{
GraphicalComponent::GraphicalComponent()
    : look (std::make_unique<LookAndFeel>())
{
    setLookAndFeel (look.get());
    // This pointer is shared by all popup labels, so it refers to the look of the display
    // constructed last.
    PopupString::lf = look.get();
    look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (menuBackground));
    look->setColour (juce::PopupMenu::textColourId, juce::Colour (menuText));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (menuHighlightedBackground));
    look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (menuHighlightedText));
    startTimer (30);
}

GraphicalComponent::~GraphicalComponent()
{
    stopTimer();
    // The component must let go of the look before the member that owns it is destroyed.
    setLookAndFeel (nullptr);
}

// Called with lock held. It reallocates only when the length changes, and asks for at least one
// element so that an empty block still has storage.
void GraphicalComponent::resizeBlock (int n)
{
    if (n != numSamples)
    {
        samples.realloc ((size_t) juce::jmax (1, n));
        numSamples = n;
    }
}

// Each call replaces the previous block; a negative count is treated as an empty one.
void GraphicalComponent::copySamples (const float* source, int n)
{
    const juce::ScopedLock sl (lock);
    n = juce::jmax (0, n);
    resizeBlock (n);
    std::copy (source, source + n, samples.getData());
    markSamplesWaiting();
}

// Folds the channels to one by keeping the sample of greatest magnitude with its sign: 0.3 and
// -0.5 give -0.5. Without channels the block is filled with zeros.
void GraphicalComponent::copySamples (float** channels, int n, int numChannels)
{
    const juce::ScopedLock sl (lock);
    n = juce::jmax (0, n);
    resizeBlock (n);

    for (int i = 0; i < n; ++i)
    {
        float value = numChannels > 0 ? channels[0][i] : 0.0f;
        if (numChannels == 2)
        {
            // With two channels the second wins a tie.
            if (std::abs (channels[1][i]) >= std::abs (value))
                value = channels[1][i];
        }
        else
        {
            // Here the strict comparison lets the first of equal channels win.
            for (int c = 1; c < numChannels; ++c)
                if (std::abs (channels[c][i]) > std::abs (value))
                    value = channels[c][i];
        }
        samples[i] = value;
    }
    markSamplesWaiting();
}

int GraphicalComponent::getNumSamplesHeld() const
{
    const juce::ScopedLock sl (lock);
    return numSamples;
}

int GraphicalComponent::useTimeSlice()
{
    // While paused the flag stays set, so a waiting block is processed after resuming.
    if (!paused && samplesWaiting.load (std::memory_order_relaxed))
    {
        process();
        samplesWaiting.store (false, std::memory_order_relaxed);
    }
    return timeSliceInterval;
}

juce::PopupMenu GraphicalComponent::createAmplitudeMenu() const
{
    juce::PopupMenu menu;
    addMenuItem (menu, amplitudeMenu | linear, "Linear", amplitudeRange == linear);
    addMenuItem (menu, amplitudeMenu | logarithmic60, "Logarithmic (-60db)", amplitudeRange == logarithmic60);
    addMenuItem (menu, amplitudeMenu | logarithmic100, "Logarithmic (-100db)", amplitudeRange == logarithmic100);
    menu.addSeparator();
    addMenuItem (menu, normaliseItem, "Normalise", normalise);
    return menu;
}

// Returns false, changing nothing, for an id of another group, so a display can pass on ids it
// does not know.
bool GraphicalComponent::applyAmplitudeChoice (int menuId)
{
    if ((menuId & menuGroupMask) != amplitudeMenu)
        return false;
    // Normalise shares the group with the ranges but is a toggle, so it must be tested before the
    // id is masked into a range.
    if (menuId == normaliseItem)
        normalise = !normalise;
    else
        amplitudeRange = menuId & menuChoiceMask;
    return true;
}

// Each label is a PopupString: it carries its font and colour, so a menu never reaches back to the
// look of the display that built it.
void GraphicalComponent::addMenuItem (juce::PopupMenu& menu, int id, const char* text, bool ticked)
{
    menu.addItem (id, PopupString (text), true, ticked);
}

void GraphicalComponent::addSubMenu (juce::PopupMenu& menu, const char* text, const juce::PopupMenu& subMenu)
{
    menu.addSubMenu (PopupString (text), subMenu, true);
}

void GraphicalComponent::addSectionHeader (juce::PopupMenu& menu, const char* text)
{
    menu.addSectionHeader (juce::String::fromUTF8 (text));
}

void GraphicalComponent::mouseDown (const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        return;
    auto menu = createMenu();
    // show() waits for the user and returns 0 if the menu is dismissed, so applyMenuChoice has to
    // cope with an id that matches no item.
    applyMenuChoice (showMenu (menu));
}

int GraphicalComponent::showMenu (juce::PopupMenu& menu)
{
    menu.setLookAndFeel (look.get());
    return menu.show();
}

// Unlike the oscilloscope's signed maps of the same names, these three work on magnitudes and
// return 0 to 1.
float GraphicalComponent::toLinear (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }

// 0.01 is -40 dB and gives 1 - 40/60 = 0.333.
float GraphicalComponent::toLogarithmic60 (float x) noexcept
{
    return x == 0.0f ? 0.0f : juce::jlimit (0.0f, 1.0f, 1.0f + 20.0f * std::log10 (x) / 60.0f);
}

// Over 100 dB the same 0.01 gives 0.6.
float GraphicalComponent::toLogarithmic (float x) noexcept
{
    return x == 0.0f ? 0.0f : juce::jlimit (0.0f, 1.0f, 1.0f + 20.0f * std::log10 (x) / 100.0f);
}

// Calls this class's maps even on an oscilloscope, which reaches its signed ones through map().
// Any unlisted range falls back to linear.
float GraphicalComponent::toAmplitude (float x) const noexcept
{
    switch (amplitudeRange)
    {
        case logarithmic60: return toLogarithmic60 (x);
        case logarithmic100: return toLogarithmic (x);
        default: return toLinear (x);
    }
}
} // namespace drow
