/*
 * Provides what the help tests run against: a private bundle copy, a real window whose pane lays
 * out tabs, divider and help, and checks on screen pixels and leftover processes. The visibility
 * of the help component decides the layout, so showHelp sets it first and then lays the pane out
 * again.
 */
#include "tests/help/HelpWindow.h"

#include <cerrno>
#include <map>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace HelpTesting
{
namespace
{
    // Orphans of the help viewer (the web engine's own processes) come back to this program, so a
    // test can see that none outlives the viewer.
    const bool adoptsOrphans = prctl (PR_SET_CHILD_SUBREAPER, 1) == 0;
} // namespace

juce::File bundleCopy (const juce::String& name)
{
    // Made once per bundle and test program, and removed when it ends.
    struct Copy
    {
        explicit Copy (const juce::String& bundleName)
            : bundle (folder.getChildFile (bundleName + ".vst3"))
        {
            folder.createDirectory();
            juce::File (VEMO_PLUGINS_DIR).getChildFile (bundleName + ".vst3").copyDirectoryTo (bundle);
            bundle.getChildFile ("Contents/Helpers/webview").setExecutePermission (true);
        }
        ~Copy() { folder.deleteRecursively(); }

        juce::File folder = juce::File::createTempFile ("help-bundle");
        // Must stay declared after folder, because its initialiser builds on folder's path.
        juce::File bundle;
    };
    static std::map<juce::String, std::unique_ptr<Copy>> copies;
    // The first request for a name inserts a null pointer, which the next lines fill; later
    // requests share that copy.
    auto& copy = copies[name];
    if (copy == nullptr)
        copy = std::make_unique<Copy> (name);
    return copy->bundle;
}

Code::HelpSettings settingsForBundleCopy (const juce::String& name)
{
    return Code::HelpSettings::forResources (bundleCopy (name).getChildFile ("Contents/Resources"));
}

Pane::Pane()
{
    // Negative sizes are fractions of the whole width, positive ones pixels. The divider is fixed
    // at 4, so setDivider (300) puts the help at x 304.
    layout.setItemLayout (0, -0.1, -1.0, -0.5);
    layout.setItemLayout (1, 4, 4, 4);
    layout.setItemLayout (2, -0.1, -0.9, -0.5);
    addAndMakeVisible (tabs);
    addChildComponent (bar);
    addChildComponent (help);
}

void Pane::resized()
{
    constexpr int depth = 24;
    if (help.isVisible())
    {
        bar.setVisible (true);
        juce::Component* items[] = { &tabs, &bar, &help };
        layout.layOutComponents (items, 3, 0, depth - 1, getWidth(), getHeight() - depth, false, true);
        // The row was laid out from y 23; the tabs alone are stretched back to the full height.
        tabs.setBounds (tabs.getX(), 0, tabs.getWidth(), getHeight());
    }
    else
    {
        bar.setVisible (false);
        tabs.setBounds (getLocalBounds());
    }
}

void Pane::setDivider (int x)
{
    layout.setItemPosition (1, x);
    resized();
}

Window::Window()
{
    addAndMakeVisible (pane);
    setSize (900, 600);
    setTopLeftPosition (60, 40);
    addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    setVisible (true);
    pane.help.attach (&pane);
}

// Leaves the desktop while the pane, a member, still exists.
Window::~Window() { removeFromDesktop(); }

void Window::resized() { pane.setBounds (getLocalBounds().withTrimmedTop (120)); }

void Window::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff3a3a3a)); }

void Window::showCode (bool) { ++showCodeCalls; }

void Window::showHelp (bool show)
{
    ++showHelpCalls;
    pane.help.setVisible (show);
    // Showing or hiding a child does not resize its parent, so the layout is run by hand.
    pane.resized();
}

bool looksLikeAPage (const juce::Image& image)
{
    const auto area = image.getWidth() * image.getHeight();
    // For a 100 x 100 image this asks for over 5000 near-white pixels, over 30 of the heading
    // colour and under 50 near-black ones.
    return image.isValid() && countPixels (image, juce::Colours::white, 2) > area / 2
           && countPixels (image, juce::Colour (0xff025e80), 40) > 30
           && countPixels (image, juce::Colours::black, 8) < area / 200;
}

bool noProcessLeft()
{
    for (;;)
    {
        // A positive result is a child just reaped, so the loop asks again. Zero means that some
        // still run, and -1 with ECHILD that there are none.
        auto pid = waitpid (-1, nullptr, WNOHANG);
        if (pid > 0)
            continue;
        return pid < 0 && errno == ECHILD;
    }
}
} // namespace HelpTesting
