/*
 * Shows help pages in a native web view that sits in the window over this component. The view is
 * created when the component is shown in a window, and from then on Follower reports moves, hiding
 * and window changes so that placeWebView can keep it aligned. Poller drives pollWebView, which
 * turns state changes into placement, a new timer pace and a repaint. While the view is starting
 * or has failed, paint shows a message in its place.
 */
#include "studio/help/Help.h"

#include "studio/help/HelpSettings.h"

namespace Code
{
/** Keeps the web view over the component when something above it moves, is hidden or changes
    window: the web view lives in the window, not in the component. */
struct Help::Follower : public juce::ComponentMovementWatcher
{
    explicit Follower (Help& h)
        : juce::ComponentMovementWatcher (&h)
        , help (h)
    {
    }

    void componentMovedOrResized (bool, bool) override { help.placeWebView(); }
    void componentVisibilityChanged() override { help.placeWebView(); }

    void componentPeerChanged() override
    {
        // The web view's window belongs to the old peer: start again in the new one.
        if (help.webView != nullptr)
        {
            help.webView.reset();
            // A component that isn't showing gets no new view here; the next setVisible (true) in
            // a window creates it.
            if (help.isShowing())
                help.createWebView();
            help.repaint();
        }
    }

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    Help& help;
};

/** Looks often while the web view starts, rarely once it runs: only to notice that it ended. */
struct Help::Poller : public juce::Timer
{
    explicit Poller (Help& h)
        : help (h)
    {
    }
    void timerCallback() override { help.pollWebView(); }
    Help& help;
};

Help::Help()
    : follower (std::make_unique<Follower> (*this))
    , poller (std::make_unique<Poller> (*this))
{
    setOpaque (false);
}

Help::~Help() { detach(); }

bool Help::isAttached() const { return host != nullptr && attached != nullptr; }

void Help::attach (juce::Component* h)
{
    host = h;
    attached = h;
}

// The timer stops before the view goes. The host pointer stays, but clearing attached is enough to
// make isAttached false.
void Help::detach()
{
    poller->stopTimer();
    webView.reset();
    attached = nullptr;
}

void Help::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);

    // Hiding keeps the web view, so showing the component again reuses it. Without a peer there is
    // no window to put one in, and nothing is created.
    if (shouldBeVisible && webView == nullptr && getPeer() != nullptr)
        createWebView();

    placeWebView();
    resized();
}

// The caller must make sure there is a peer, since its native handle is used unchecked.
void Help::createWebView()
{
    auto& settings = HelpSettings::current();
    webView = WebView::create (getPeer()->getNativeHandle(), settings.viewer,
                               addressFor ("welcome.html", settings.baseAddress));
    // The timer starts before the first poll, because that poll may already slow it down or stop
    // it.
    poller->startTimer (50);
    pollWebView();
}

juce::String Help::addressFor (const juce::String& page, const juce::String& baseAddress)
{
    if (page.startsWith ("http"))
        return page;
    // "welcome.html" becomes the base address followed by "?url=welcome.html".
    return baseAddress + "?url=" + page;
}

void Help::navigate (const char* page)
{
    // A page asked for before the web view exists is dropped, not kept for later.
    if (webView == nullptr || page == nullptr)
        return;
    webView->navigate (addressFor (juce::String::fromUTF8 (page), HelpSettings::current().baseAddress));
}

void Help::open (const char* url) { openURLInBrowser (url); }

void Help::openURLInBrowser (const char* url)
{
    // Null is read as empty text. Problems are only logged, so the caller doesn't learn of them.
    auto text = juce::String::fromUTF8 (url != nullptr ? url : "");
    if (!WebView::isValidUrl (text))
        juce::Logger::writeToLog ("Invalid URL string: " + text);
    else if (!WebView::openInSystemBrowser (text))
        juce::Logger::writeToLog ("No program to open " + text + " with: xdg-open was not found.");
}

// Leaves the margin at the left, top and right, while the area runs down to the bottom edge. A 400
// by 300 component at the origin with m = 8 gives 8, 8, 384, 292. In a very low component the
// height stays at m.
juce::Rectangle<int> Help::viewArea (juce::Rectangle<int> component, int m)
{
    auto inner = juce::jmax (0, component.getHeight() - 2 * m);
    return { component.getX() + m, component.getY() + m, component.getWidth() - 2 * m, inner + m };
}

void Help::resized()
{
    juce::Component::resized();
    placeWebView();
}

void Help::placeWebView()
{
    if (webView == nullptr)
        return;

    // Set before the checks below, so that a view whose component has lost its window or host is
    // still hidden.
    webView->setVisible (isShowing());

    auto* peer = getPeer();
    if (!isAttached() || peer == nullptr)
        return;

    // The web view is placed in the window's own pixels, counted from its top left.
    auto inWindow = peer->getComponent().getLocalArea (this, getLocalBounds());
    // At a scale of 1.5 the area 8, 8, 384, 292 becomes 12, 12, 576, 438; fractions are rounded
    // outwards so that no gap is left at the edges.
    auto area = viewArea (inWindow, margin).toDouble() * peer->getPlatformScaleFactor();
    webView->setBounds (area.getSmallestIntegerContainer());
}

void Help::pollWebView()
{
    if (webView == nullptr)
    {
        poller->stopTimer();
        return;
    }

    auto before = webView->getState();
    auto now = webView->poll();
    // Without a change of state the timer keeps its pace and nothing is repainted.
    if (now == before)
        return;

    if (now == WebView::State::ready)
        placeWebView();
    // A failed view is not polled again; after another change, such as becoming ready, a look
    // every 500 ms is enough.
    if (now == WebView::State::failed)
        poller->stopTimer();
    else
        poller->startTimer (500);
    repaint();
}

// Empty text means there is nothing to explain, and paint then leaves the page area alone.
juce::String Help::getMessage() const
{
    if (webView == nullptr)
        return {};
    if (webView->getState() == WebView::State::starting)
        return "Opening the help pages...";
    if (webView->getState() == WebView::State::failed)
        return "The help pages can't be shown here.\n\n" + webView->getProblem() + "\n\nThey are in "
               + HelpSettings::current().resources.getChildFile ("help").getFullPathName()
               + " and open in any web browser.";
    return {};
}

void Help::paint (juce::Graphics& g)
{
    if (margin != 0)
    {
        g.setColour (juce::Colour (0xff707070));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }

    auto message = getMessage();
    if (message.isEmpty())
        return;

    // Only while there is no page to see: where the page would be, say why.
    auto area = viewArea (getLocalBounds(), margin);
    g.setColour (juce::Colour (0xfff2f2f2));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff333333));
    g.setFont (juce::Font (14.0f));
    g.drawFittedText (message, area.reduced (12), juce::Justification::centredTop, 12, 1.0f);
}
} // namespace Code
