/*
 * Draws the first-steps page and turns mouse presses into tab changes or help pages. paint() lays
 * out the tabs and stores their bounds, which tabAt() reads on the next press, so hit testing
 * depends on a paint having happened. The clickable words are not components: actionAt() compares
 * the press with fixed fractions of the page, which have to agree with where tabText() and
 * lineArea() put the words. Anything that opens goes through the host window, which must outlive
 * the page.
 */
#include "window/start/Start.h"

#include "studio/help/Help.h"
#include "studio/help/HelpSettings.h"

namespace Code
{
namespace
{
    const juce::Colour accent (0xff025e80);
    const juce::Colour frame (0xff333333);

    // The click areas fit words set in a face of Arial's widths: the framework prefers Liberation
    // Sans for its sans-serif face, and packages.txt installs it.
    juce::Font font (float height, bool bold)
    {
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    }

    void add (juce::AttributedString& s, const juce::String& text, const juce::Font& f, juce::Colour c)
    {
        s.append (text, f, c);
    }

    // Each part pairs a text with a flag for bold; all of it becomes one styled line.
    juce::AttributedString line (std::initializer_list<std::pair<const char*, bool>> parts)
    {
        juce::AttributedString s;
        for (auto& [text, bold] : parts)
            add (s, text, font (16.0f, bold), juce::Colours::black);
        return s;
    }

    // Left and top edges belong to the area, right and bottom edges do not, so two areas that
    // touch never share a point.
    bool inside (juce::Point<float> p, float left, float right, float top, float bottom)
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
} // namespace

Start::Start (StartHost* w)
    : window (w)
{
    setBounds (10, 7, 380, 237);

    juce::MemoryBlock data;
    auto resources = HelpSettings::current().resources;
    // Without a resources folder, or with a file that cannot be read, the data stays empty and
    // picture stays null; paint() then leaves the picture out.
    if (resources != juce::File())
        resources.getChildFile ("start_build.png").loadFileAsData (data);
    if (data.getSize() > 0)
        picture = juce::Drawable::createFromImageData (data.getData(), data.getSize());
}

Start::~Start() = default;

// An index in the result is also the line number that lineArea() turns into a position. An unknown
// tab gives an empty array, so nothing is drawn.
juce::Array<juce::AttributedString> Start::tabText (int tab, const juce::String& contactAddress)
{
    juce::Array<juce::AttributedString> lines;
    const std::pair<const char*, bool> expand{ "1. Expand the plugin UI to reveal the studio.", false };

    switch (tab)
    {
        case build:
            lines.add (line ({ expand }));
            lines.add (
                line ({ { "2. Select ", false }, { "Edit C++", true }, { " to open the code editor.", false } }));
            lines.add (line ({ { "3. Hit ", false }, { "Build", true }, { " to build and run the plugin!", false } }));
            break;

        case examples:
            lines.add (line ({ expand }));
            lines.add (line ({ { "2. Select the ", false }, { "Settings", true }, { " tab.", false } }));
            lines.add (
                line ({ { "3. Choose an example from the ", false }, { "Project", true }, { " list.", false } }));
            break;

        case learn:
        {
            juce::AttributedString s;
            auto plain = font (13.0f, false), bold = font (13.0f, true);
            auto black = juce::Colours::black;
            add (s, "In development:\n", bold, accent);
            // The text holds bytes above 127, which need fromUTF8(); a juce::String made from a
            // plain char pointer expects ASCII.
            add (s, juce::String::fromUTF8 ("\xc2\xbb Integrated "), plain, black);
            add (s, "tutorials", bold, black);
            add (s, " on synthesis and effects DSP.\n", plain, black);
            add (s, juce::String::fromUTF8 ("\xc2\xbb The "), plain, black);
            add (s, "Vorla Reference", bold, black);
            add (s, ": every DSP class, explained.\n", plain, black);
            add (s, juce::String::fromUTF8 ("\xc2\xbb "), plain, black);
            add (s, "Course notes", bold, black);
            add (s, " for teachers and study groups:\n", plain, black);
            add (s, "    Synthesis: oscillators, filters and envelopes\n", plain, black);
            add (s, "    Effects: delays, dynamics and reverbs\n", plain, black);
            add (s, "    Start with ", plain, black);
            // These accent-coloured words are the ones actionAt() answers with Action::link.
            // Adding lines above them or changing the font moves them away from that fixed area.
            add (s, "the Vorla classes in Help", plain, accent);
            lines.add (s);
            break;
        }

        case support:
        {
            juce::AttributedString s;
            auto plain = font (13.0f, false), bold = font (13.0f, true);
            add (s, "You can support the project in many ways:\n\n", bold, accent);
            add (s, "technically, socially, literarally, conspicuously,\n", bold, juce::Colours::black);
            add (s, "financially... or simply emotionally!\n\n", bold, juce::Colours::black);
            add (s, "See the FAQ in the Help documentation or contact us at\n", plain, juce::Colours::black);
            // The address stands on the same line as "Help > Feedback", so its length shifts those
            // words sideways while their click area stays put.
            add (s, contactAddress, bold, juce::Colours::black);
            add (s, " - or use the ", plain, juce::Colours::black);
            add (s, "Help > Feedback", bold, accent);
            add (s, " form.", plain, juce::Colours::black);
            lines.add (s);
            break;
        }

        default: break;
    }
    return lines;
}

juce::Rectangle<float> Start::lineArea (juce::Rectangle<float> area, int tab, int index)
{
    if (tab == build || tab == examples)
        return { area.getX() + 20.0f, area.getY() + 20.0f + 25.0f * (float) index, area.getWidth(), area.getHeight() };
    return { area.getX() + 15.0f, area.getY() + 7.0f, area.getWidth(), area.getHeight() };
}

void Start::paintTab (juce::Graphics& g, juce::Rectangle<float> area, int tab)
{
    auto lines = tabText (tab, HelpSettings::current().contactAddress);
    for (int i = 0; i < lines.size(); ++i)
        lines.getReference (i).draw (g, lineArea (area, tab, i));
}

void Start::paint (juce::Graphics& g)
{
    // The picture stops 8 above the bottom edge; actionAt() takes the same 8 off its height.
    if (picture != nullptr)
        picture->drawWithin (g, { 0.0f, 0.0f, (float) getWidth(), (float) getHeight() - 8.0f },
                             juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour (frame);
    g.fillRoundedRectangle (20.0f, 109.0f, 340.0f, 106.0f, 10.0f);
    // Squares off the upper half, so only the lower corners stay round and the tabs meet a
    // straight edge. The white pair below repeats this 3 further in, which leaves a frame 3 wide.
    g.fillRect (20.0f, 109.0f, 340.0f, 53.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (23.0f, 112.0f, 334.0f, 100.0f, 8.0f);
    g.fillRect (23.0f, 112.0f, 334.0f, 47.0f);

    // With gaps of 5 the tabs start at 20, 95, 195 and 270, and the last ends at 360, flush with
    // the panel's right edge. New widths have to keep that sum.
    auto x = 20.0f;
    for (int j = 0; j < (int) tabs.size(); ++j)
    {
        auto& tab = tabs[(size_t) j];
        auto current = j == currentTab;
        // Stored for tabAt(); until the first paint the bounds are empty and no press hits a tab.
        tab.bounds = { x, 89.0f, tab.width, 20.0f };

        g.setColour (current ? accent : juce::Colours::darkgrey);
        g.fillRoundedRectangle (tab.bounds, 5.0f);
        // Covers the rounded lower corners, so the tab joins the panel at y = 109.
        g.fillRect (x, 99.0f, tab.width, 10.0f);

        g.setColour (current ? juce::Colours::white : juce::Colours::black);
        g.setFont (font (14.0f, true));
        g.drawText (tab.name, tab.bounds, juce::Justification::centred, false);

        if (current)
            paintTab (g, panelArea(), j);
        x += tab.width + 5.0f;
    }
}

int Start::tabAt (juce::Point<float> p) const
{
    for (int j = 0; j < (int) tabs.size(); ++j)
        if (tabs[(size_t) j].bounds.contains (p))
            return j;
    // Reached below the tabs and also in the gaps between them.
    return -1;
}

Start::Action Start::actionAt (juce::Point<float> p, int tab, float width, float height)
{
    // On the page of 380 x 237, h is 229: the FAQ area spans x 68.4 to 106.4 and y 171.75 to
    // 194.65, so a press at (80, 180) on "SUPPORT" gives Action::faq.
    auto w = width, h = height - 8.0f;
    if (tab == support)
    {
        if (inside (p, 0.18f * w, 0.28f * w, 0.75f * h, 0.85f * h))
            return Action::faq;
        if (inside (p, 0.55f * w, 0.95f * w, 0.85f * h, 0.95f * h))
            return Action::feedback;
    }
    if (tab == learn && inside (p, 0.18f * w, 0.73f * w, 0.85f * h, 0.95f * h))
        return Action::link;
    return Action::none;
}

void Start::openPage (const char* page)
{
    // The studio is expanded first and its help shown next; only then is the browser asked for, as
    // it may be null while there is none. If it still is, the page is not opened.
    window->showCode (true);
    window->showHelp (true);
    if (auto* help = window->getHelp())
        help->navigate (page);
}

void Start::mouseDown (const juce::MouseEvent& e)
{
    auto p = e.position;
    auto hit = tabAt (p);
    if (hit >= 0)
    {
        // Set before actionAt() is asked, so a press is judged by the tab it has just chosen. The
        // tab row ends at y = 109, well above the click areas, so choosing a tab triggers no
        // action.
        currentTab = hit;
        repaint();
    }

    switch (actionAt (p, currentTab, (float) getWidth(), (float) getHeight()))
    {
        case Action::faq: openPage ("faq.html"); break;
        case Action::feedback: openPage ("feedback.html"); break;
        case Action::link:
        {
            window->showCode (true);
            window->showHelp (true);
            // The local string owns the characters that c_str() points to, so it has to live until
            // the call below returns.
            auto link = HelpSettings::current().promotionLink.toStdString();
            if (auto* help = window->getHelp())
                help->open (link.c_str());
            else
                Help::openURLInBrowser (link.c_str());
            break;
        }
        case Action::none: break;
    }
}
} // namespace Code
