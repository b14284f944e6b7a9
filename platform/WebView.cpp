#include "platform/WebView.h"
#include "platform/x11/ErrorTrap.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// The helper's end of the control channel, as it expects it.
constexpr int helperControlFd = 3;

// How long the helper may take to leave on its own before it is ended by force.
constexpr int leaveTimeoutMs = 1000;

/** Waits until the process has ended or the time is up; true when it has ended (and is reaped). */
bool waitForExit (pid_t pid, int timeoutMs)
{
#ifdef SYS_pidfd_open
    auto pidfd = (int) syscall (SYS_pidfd_open, pid, 0);
    if (pidfd >= 0)
    {
        pollfd p{ pidfd, POLLIN, 0 };
        while (::poll (&p, 1, timeoutMs) < 0 && errno == EINTR)
        {
        }
        close (pidfd);
        return waitpid (pid, nullptr, WNOHANG) == pid;
    }
#endif
    // Without process descriptors: look again every few milliseconds.
    for (int waited = 0; waited <= timeoutMs; waited += 5)
    {
        if (waitpid (pid, nullptr, WNOHANG) == pid)
            return true;
        usleep (5000);
    }
    return false;
}

juce::String describeExit (int status)
{
    if (WIFSIGNALED (status))
        return "The help viewer stopped on signal " + juce::String (WTERMSIG (status)) + ".";
    return "The help viewer ended (exit status " + juce::String (WEXITSTATUS (status)) + ").";
}
} // namespace

struct WebView::Native
{
    Display* display = nullptr;
    Window socket = 0;
    pid_t pid = 0;
    int control = -1;
};

WebView::WebView()
    : native (std::make_unique<Native>())
{
}

std::unique_ptr<WebView> WebView::create (void* nativeWindow, const juce::File& helper, const juce::String& url)
{
    std::unique_ptr<WebView> view (new WebView());
    auto& n = *view->native;

    auto parent = (Window) (juce::pointer_sized_uint) nativeWindow;
    if (parent == 0)
    {
        view->fail ("There is no window to show the help pages in.");
        return view;
    }

    if (!helper.existsAsFile() || access (helper.getFullPathName().toRawUTF8(), X_OK) != 0)
    {
        view->fail ("The help viewer is missing: " + helper.getFullPathName());
        return view;
    }

    // A connection of our own: the child window is then ours to place, and closing the
    // connection takes it away even when the window around it has gone already.
    n.display = XOpenDisplay (nullptr);
    if (n.display == nullptr)
    {
        view->fail ("The help viewer can't reach the display.");
        return view;
    }

    {
        ErrorTrap trap (n.display);
        XWindowAttributes attributes;
        if (XGetWindowAttributes (n.display, parent, &attributes) != 0)
            n.socket = XCreateSimpleWindow (n.display, parent, 0, 0, 1, 1, 0, 0,
                                            WhitePixel (n.display, DefaultScreen (n.display)));
    }
    if (n.socket == 0)
    {
        view->fail ("There is no window to show the help pages in.");
        return view;
    }

    int ends[2];
    if (socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        view->fail ("The help viewer can't be started: no channel to it.");
        return view;
    }

    // Keep both ends clear of the descriptor the helper expects, so that the move to it in the
    // child always clears close-on-exec.
    for (auto& end : ends)
    {
        auto moved = fcntl (end, F_DUPFD_CLOEXEC, helperControlFd + 1);
        close (end);
        end = moved;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, ends[1], helperControlFd);

    posix_spawnattr_t spawnAttributes;
    posix_spawnattr_init (&spawnAttributes);
    sigset_t none, all;
    sigemptyset (&none);
    sigfillset (&all);
    posix_spawnattr_setsigmask (&spawnAttributes, &none);
    posix_spawnattr_setsigdefault (&spawnAttributes, &all);
    posix_spawnattr_setflags (&spawnAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    auto path = helper.getFullPathName().toStdString();
    auto window = std::to_string ((unsigned long) n.socket);
    auto first = url.toStdString();
    char* arguments[] = { path.data(), window.data(), first.data(), nullptr };

    auto result = posix_spawn (&n.pid, path.c_str(), &actions, &spawnAttributes, arguments, environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&spawnAttributes);
    close (ends[1]);

    if (result != 0)
    {
        n.pid = 0;
        close (ends[0]);
        view->fail ("The help viewer can't be started: " + juce::String (strerror (result)) + ".");
        return view;
    }

    n.control = ends[0];
    fcntl (n.control, F_SETFL, fcntl (n.control, F_GETFL) | O_NONBLOCK);
    return view;
}

WebView::~WebView()
{
    auto& n = *native;

    // The end of its input asks the helper to leave; its window is taken away only after that,
    // so that the toolkit does not see it vanish while it still draws into it.
    if (n.control >= 0)
        close (n.control);

    if (n.pid > 0 && !waitForExit (n.pid, leaveTimeoutMs))
    {
        kill (n.pid, SIGKILL);
        while (waitpid (n.pid, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    }

    if (n.display != nullptr)
        XCloseDisplay (n.display);
}

void WebView::fail (const juce::String& reason)
{
    if (state == State::failed)
        return;
    state = State::failed;
    problem = reason;
    applyPlacement();
}

void WebView::navigate (const juce::String& url)
{
    if (state == State::failed || native->control < 0)
        return;

    auto line = ("navigate " + url.removeCharacters ("\r\n") + "\n").toStdString();
    // A helper that has gone must not take the host with it: no SIGPIPE, and never block.
    send (native->control, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void WebView::setBounds (juce::Rectangle<int> area)
{
    bounds = area;
    applyPlacement();
}

void WebView::setVisible (bool shouldBeVisible)
{
    visible = shouldBeVisible;
    applyPlacement();
}

void WebView::applyPlacement()
{
    auto& n = *native;
    if (n.display == nullptr || n.socket == 0)
        return;

    ErrorTrap trap (n.display);
    if (state == State::ready && visible && !bounds.isEmpty())
    {
        XMoveResizeWindow (n.display, n.socket, bounds.getX(), bounds.getY(), (unsigned) bounds.getWidth(),
                           (unsigned) bounds.getHeight());

        // The embedded view fills the child window; it follows our size, as an embedded
        // window should.
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (n.display, n.socket, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XMoveResizeWindow (n.display, children[i], 0, 0, (unsigned) bounds.getWidth(),
                                   (unsigned) bounds.getHeight());
                XMapWindow (n.display, children[i]);
            }
            if (children != nullptr)
                XFree (children);
        }
        XMapRaised (n.display, n.socket);
    }
    else
    {
        XUnmapWindow (n.display, n.socket);
    }
}

WebView::State WebView::poll()
{
    auto& n = *native;
    if (state == State::failed)
        return state;

    if (n.control >= 0)
    {
        char buffer[4096];
        for (;;)
        {
            auto got = read (n.control, buffer, sizeof (buffer));
            if (got > 0)
            {
                pendingInput += juce::String::fromUTF8 (buffer, (int) got);
                continue;
            }
            break;
        }

        for (auto lineEnd = pendingInput.indexOfChar ('\n'); lineEnd >= 0; lineEnd = pendingInput.indexOfChar ('\n'))
        {
            auto line = pendingInput.substring (0, lineEnd);
            pendingInput = pendingInput.substring (lineEnd + 1);
            handle (line);
        }
    }

    int status = 0;
    if (n.pid > 0 && waitpid (n.pid, &status, WNOHANG) == n.pid)
    {
        n.pid = 0;
        fail (problem.isNotEmpty() ? problem : describeExit (status));
    }
    return state;
}

void WebView::handle (const juce::String& line)
{
    auto word = line.upToFirstOccurrenceOf (" ", false, false);
    auto rest = line.fromFirstOccurrenceOf (" ", false, false);

    if (word == "ready" && state == State::starting)
    {
        state = State::ready;
        applyPlacement();
    }
    else if (word == "loaded")
    {
        loadedUrl = rest.upToFirstOccurrenceOf ("\t", false, false);
        loadedTitle = rest.fromFirstOccurrenceOf ("\t", false, false);
        ++loadCount;
    }
    else if (word == "title")
    {
        loadedTitle = rest;
    }
    else if (word == "error")
    {
        // Kept for when the helper ends, which it is about to.
        problem = rest;
    }
}

int WebView::getHelperProcessId() const noexcept { return (int) native->pid; }

bool WebView::isValidUrl (const juce::String& url)
{
    auto colon = url.indexOfChar (':');
    if (colon < 1 || colon == url.length() - 1 || !juce::CharacterFunctions::isLetter (url[0]))
        return false;
    if (!url.substring (0, colon).containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-."))
        return false;
    for (auto c : url)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

bool WebView::openInSystemBrowser (const juce::String& url)
{
    if (!isValidUrl (url))
        return false;

    // The opener runs in the background of a shell that ends at once, so that nothing of it is
    // left for us to reap; the shell first makes sure there is an opener at all. The address is
    // the shell's first argument, expanded quoted, and so never read as part of the command.
    std::string shell = "/bin/sh", dashC = "-c",
                command = "command -v xdg-open >/dev/null || exit 127; xdg-open \"$1\" >/dev/null 2>&1 &",
                name = "open", address = url.toStdString();
    char* arguments[] = { shell.data(), dashC.data(), command.data(), name.data(), address.data(), nullptr };

    pid_t pid = 0;
    if (posix_spawn (&pid, shell.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    while (waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return true; // someone else reaped it; the opener was started all the same
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

WebView::Shown WebView::queryShown() const
{
    Shown shown;
    auto& n = *native;
    if (n.display == nullptr || n.socket == 0)
        return shown;

    ErrorTrap trap (n.display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes (n.display, n.socket, &attributes) == 0)
        return shown;
    shown.area = { attributes.x, attributes.y, attributes.width, attributes.height };
    shown.viewable = attributes.map_state == IsViewable;

    Window root = 0, parent = 0, child = 0, *children = nullptr;
    unsigned int count = 0;
    int screenX = 0, screenY = 0;
    if (XTranslateCoordinates (n.display, n.socket, attributes.root, 0, 0, &screenX, &screenY, &child) != 0)
        shown.screenArea = { screenX, screenY, attributes.width, attributes.height };

    if (XQueryTree (n.display, n.socket, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes inner;
            if (XGetWindowAttributes (n.display, children[i], &inner) != 0 && inner.map_state == IsViewable
                && inner.x == 0 && inner.y == 0 && inner.width == attributes.width && inner.height == attributes.height)
                shown.filled = true;
        }
        if (children != nullptr)
            XFree (children);
    }
    return shown;
}
