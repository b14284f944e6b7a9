#pragma once

#include "window/start/StartHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Code
{
/** The page the window lays over its controls while no mini plugin is loaded: a picture and a
    small panel with four tabs of first steps, learning material and ways to support the project.
    Some words of the last two tabs open a help page beside the studio, or a link in the system
    browser. Message thread only. */
class Start : public juce::Component
{
public:
    explicit Start (StartHost* window);
    ~Start() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    /** Draws the text of one tab inside the panel's area. */
    void paintTab (juce::Graphics&, juce::Rectangle<float> area, int tab);

    enum Tab
    {
        build,
        examples,
        learn,
        support
    };

    /** What a click does beyond choosing a tab. */
    enum class Action
    {
        none,
        faq,      ///< opens "faq.html" beside the studio
        feedback, ///< opens "feedback.html" beside the studio
        link      ///< opens the promotional link in the system browser
    };

    /** The action of a press at p while the given tab is current, on a page of the given size. */
    static Action actionAt (juce::Point<float> p, int tab, float width, float height);

    /** The tab whose bounds (as last painted) hold p, or -1. */
    int tabAt (juce::Point<float> p) const;

    int getCurrentTab() const noexcept { return currentTab; }
    bool hasPicture() const noexcept { return picture != nullptr; }

    /** The lines that a tab shows: one styled text per line for "BUILD" and "EXAMPLES", a single
        text with line breaks for "LEARN" and "SUPPORT". */
    static juce::Array<juce::AttributedString> tabText (int tab, const juce::String& contactAddress);

    /** Where paintTab() lays out line i of a tab inside the panel's area. */
    static juce::Rectangle<float> lineArea (juce::Rectangle<float> area, int tab, int line);

    /** The panel's area, below the tabs. */
    static juce::Rectangle<float> panelArea() { return { 20.0f, 109.0f, 340.0f, 106.0f }; }

private:
    struct TabRecord
    {
        const char* name;
        float width;
        juce::Rectangle<float> bounds;
    };

    void openPage (const char* page);

    std::unique_ptr<juce::Drawable> picture;
    StartHost* window;
    std::array<TabRecord, 4> tabs{
        { { "BUILD", 70.0f, {} }, { "EXAMPLES", 95.0f, {} }, { "LEARN", 70.0f, {} }, { "SUPPORT", 90.0f, {} } }
    };
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Start)
};
} // namespace Code
