#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

/** A web page shown in a native child window of one of our windows.

    The page is drawn by a helper program, so the web engine and its toolkit never load into the
    host. The child window is ours: its place, size and visibility are set here, synchronously, and
    the helper fills whatever area it is given. Everything here is for the message thread only. */
class WebView
{
public:
    enum class State
    {
        starting, ///< the helper is on its way; nothing is shown yet
        ready,    ///< the page is embedded and shown when visible
        failed    ///< the helper could not start or ended; getProblem() says why
    };

    /** Makes the child window inside the native window (a component peer's native handle) and
        starts the helper on the first address. Never returns null: a view that cannot start is
        returned in the failed state, so that the caller can say so where the page would be. */
    static std::unique_ptr<WebView> create (void* nativeWindow, const juce::File& helper, const juce::String& url);

    /** Ends the helper and removes the child window. Waits briefly for the helper to leave, and
        ends it by force when it does not. */
    ~WebView();

    /** Loads another address. Ignored once the view has failed. */
    void navigate (const juce::String& url);

    /** Places the view in the native window's pixels, origin at the top left. An empty rectangle
        hides the view until it is given an area again. */
    void setBounds (juce::Rectangle<int> area);

    /** Shows or hides the view without ending it. */
    void setVisible (bool shouldBeVisible);

    /** Takes in what the helper reported and notices when it ended. Returns the state after that. */
    State poll();

    State getState() const noexcept { return state; }
    juce::String getProblem() const { return problem; }

    /** The address and title of the last page that finished loading; empty until one has. */
    juce::String getLoadedUrl() const { return loadedUrl; }
    juce::String getLoadedTitle() const { return loadedTitle; }

    /** Hands an address to the user's web browser (or mail program) through the desktop's
        opener. Returns false, opening nothing, when the text is no absolute URL or the desktop
        has no opener. The address is passed on as one argument, so nothing in it can become a
        command. */
    static bool openInSystemBrowser (const juce::String& url);

    /** True for an absolute URL: a scheme, a colon, and no spaces or control characters. */
    static bool isValidUrl (const juce::String& url);

    /** What the display server shows of the view, asked of the server itself. */
    struct Shown
    {
        juce::Rectangle<int> area;       ///< the child window in the native window's pixels
        juce::Rectangle<int> screenArea; ///< the same on the screen
        bool viewable = false;           ///< mapped, and every window above it too
        bool filled = false;             ///< the helper's view is embedded and covers the area
    };
    Shown queryShown() const;

    /** How many pages have finished loading. */
    int getLoadCount() const noexcept { return loadCount; }

    /** The helper's process id, 0 when there is none. */
    int getHelperProcessId() const noexcept;

    WebView (const WebView&) = delete;
    WebView& operator= (const WebView&) = delete;

private:
    WebView();
    void fail (const juce::String& reason);
    void handle (const juce::String& line);
    void applyPlacement();

    struct Native;
    std::unique_ptr<Native> native;

    State state = State::starting;
    juce::String problem, loadedUrl, loadedTitle, pendingInput;
    juce::Rectangle<int> bounds;
    bool visible = false;
    int loadCount = 0;
};
