#pragma once

#include "platform/WebView.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Code
{
/** The help browser: the part of the studio pane, beside its editor tabs, where the help pages
    are shown.

    The pages are drawn by a native web view laid over this component's area inside the plug-in's
    window. The component reserves the area, frames it in full screen, and keeps the web view's
    place, size and visibility in step with its own. When the web view cannot start, the
    component itself says so. Message thread only. */
class Help : public juce::Component
{
public:
    Help();
    ~Help() override;

    /** True once attach() was called and detach() was not. */
    bool isAttached() const;

    /** The studio pane calls this once it has a native window. */
    void attach (juce::Component* host);

    /** Ends the web view, if there is one. */
    void detach();

    /** Shows or hides the browser. The first time it is shown on screen the web view is made and
        shows "welcome.html"; later it is only shown and hidden. */
    void setVisible (bool shouldBeVisible) override;

    /** Shows one of the help pages by name ("faq.html"), or an address starting with "http" as it
        stands. Does nothing before the web view exists. */
    void navigate (const char* page);

    /** Opens an address in the system browser. */
    void open (const char* url);

    /** Opens an address in the system browser; a text that is no URL is logged and opens nothing. */
    static void openURLInBrowser (const char* url);

    /** 4 in full screen, where the web view gets a grey frame, else 0. The window's layout sets it
        and calls resized(). */
    int margin = 0;

    void resized() override;
    void paint (juce::Graphics&) override;

    /** The address that navigate() gives the web view for a page. */
    static juce::String addressFor (const juce::String& page, const juce::String& baseAddress);

    /** The web view's area for a component occupying the given area of its window: the
        component less the margin on the left, right and top, down to its bottom edge. */
    static juce::Rectangle<int> viewArea (juce::Rectangle<int> component, int margin);

    /** The web view, or null before it is first shown. */
    const WebView* getWebView() const { return webView.get(); }

    /** Takes in what the web view reported; the component's own timer calls it. */
    void pollWebView();

private:
    void createWebView();
    void placeWebView();
    juce::String getMessage() const;

    struct Follower;
    struct Poller;

    std::unique_ptr<WebView> webView;
    juce::Component* host = nullptr;
    juce::Component* attached = nullptr;
    std::unique_ptr<Follower> follower;
    std::unique_ptr<Poller> poller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Help)
};
} // namespace Code
