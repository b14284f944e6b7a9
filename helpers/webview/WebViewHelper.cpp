// Shows web pages inside a window of another process.
//
//     webview <window-id> <first-url>
//
// The plug-in starts this program so that GTK and the web engine never load into the host. The
// window given is an empty child window that the plug-in made inside its own; this program embeds
// its view into it (XEmbed) and leaves position, size and visibility to the plug-in. It talks to
// the plug-in over file descriptor 3, one line at a time:
//
//     in:  "navigate <url>"            load another page
//     out: "ready <plug window id>"    the view is embedded
//          "loaded <url>\t<title>"     a page finished loading
//          "title <title>"              the page's title arrived after it finished loading
//          "failed <url>\t<reason>"    a page could not be loaded
//          "error <reason>"             why this program is about to end early
//
// End of input on descriptor 3, the embedding window going away or the plug-in dying ends it.

#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <webkit2/webkit2.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr int controlFd = 3;

enum ExitCode
{
    usage = 64,
    noControl = 65,
    noDisplay = 66,
    noWindow = 67
};

void tell (const std::string& line)
{
    auto text = line + "\n";
    auto* data = text.data();
    auto left = text.size();
    while (left > 0)
    {
        auto written = write (controlFd, data, left);
        if (written <= 0)
            return; // The plug-in has gone; the end of input will end us too.
        data += written;
        left -= (size_t) written;
    }
}

// Only one line each: a tab or line break inside a title must not split a report.
std::string oneLine (const char* text)
{
    std::string s = text != nullptr ? text : "";
    for (auto& c : s)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return s;
}

// A foreign window that vanishes under us (the plug-in closed its window) must end this program
// quietly, not abort it in the toolkit's default handler.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

bool windowExists (Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (display, window, &attributes) != 0;
}

void onLoadChanged (WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    if (event == WEBKIT_LOAD_FINISHED)
        tell ("loaded " + oneLine (webkit_web_view_get_uri (view)) + "\t" + oneLine (webkit_web_view_get_title (view)));
}

// The engine may set a page's title only after it has reported the load finished.
void onTitleChanged (WebKitWebView* view, GParamSpec*, gpointer)
{
    tell ("title " + oneLine (webkit_web_view_get_title (view)));
}

gboolean onLoadFailed (WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer)
{
    tell ("failed " + oneLine (uri) + "\t" + oneLine (error != nullptr ? error->message : ""));
    return FALSE;
}

bool isExternal (const char* uri)
{
    return g_str_has_prefix (uri, "http:") || g_str_has_prefix (uri, "https:") || g_str_has_prefix (uri, "mailto:");
}

// Pages of our own stay in the pane; a link out of them (a web site, a mail address) goes to the
// user's own programs. Anything else (scripts, other schemes) is refused.
gboolean onDecidePolicy (WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;

    auto* action =
        webkit_navigation_policy_decision_get_navigation_action (WEBKIT_NAVIGATION_POLICY_DECISION (decision));
    auto* uri = webkit_uri_request_get_uri (webkit_navigation_action_get_request (action));
    bool byUser = webkit_navigation_action_is_user_gesture (action);

    bool http = g_str_has_prefix (uri, "http:") || g_str_has_prefix (uri, "https:");

    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        if (g_str_has_prefix (uri, "file:") || (http && !byUser))
            return FALSE; // our pages, or an address that the plug-in asked for

    if (byUser && isExternal (uri))
        g_app_info_launch_default_for_uri (uri, nullptr, nullptr);

    webkit_policy_decision_ignore (decision);
    return TRUE;
}

gboolean onControl (GIOChannel* channel, GIOCondition condition, gpointer data)
{
    auto* view = WEBKIT_WEB_VIEW (data);
    if ((condition & G_IO_IN) != 0)
    {
        for (;;)
        {
            gchar* line = nullptr;
            gsize length = 0;
            auto status = g_io_channel_read_line (channel, &line, &length, nullptr, nullptr);
            if (status == G_IO_STATUS_NORMAL && line != nullptr)
            {
                std::string command (line, length);
                g_free (line);
                while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
                    command.pop_back();
                static const std::string navigate = "navigate ";
                if (command.compare (0, navigate.size(), navigate) == 0)
                    webkit_web_view_load_uri (view, command.c_str() + navigate.size());
                continue;
            }
            g_free (line);
            if (status == G_IO_STATUS_AGAIN)
                return TRUE;
            gtk_main_quit();
            return FALSE;
        }
    }
    gtk_main_quit();
    return FALSE;
}
} // namespace

int main (int argc, char** argv)
{
    // Whatever happens to the plug-in, this program must not outlive it.
    prctl (PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return noControl;

    if (argc != 3)
    {
        std::fprintf (stderr, "usage: webview <window-id> <first-url>\n");
        return usage;
    }

    // The control channel is ours alone: the web engine's own processes must not inherit it.
    if (fcntl (controlFd, F_SETFD, FD_CLOEXEC) != 0)
        return noControl;
    signal (SIGPIPE, SIG_IGN);

    char* end = nullptr;
    auto socketId = (Window) std::strtoul (argv[1], &end, 0);
    if (end == argv[1] || *end != 0 || socketId == 0)
        return usage;

    // Software drawing: the pages are simple, and a plug-in window may have no GL to offer.
    setenv ("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    gdk_set_allowed_backends ("x11");
    if (!gtk_init_check (&argc, &argv))
    {
        tell ("error Can't open the display");
        return noDisplay;
    }

    auto* display = gdk_x11_display_get_xdisplay (gdk_display_get_default());
    XSetErrorHandler (ignoreXError);
    if (!windowExists (display, socketId))
    {
        tell ("error The window to show the pages in has gone");
        return noWindow;
    }

    auto* plug = gtk_plug_new (socketId);
    // The plug-in gives the area, however narrow: without a size of its own GTK would hold the
    // window to its fallback of 200 x 200 and cut off the right of a narrower page.
    gtk_window_set_default_size (GTK_WINDOW (plug), 1, 1);
    g_signal_connect (plug, "destroy", G_CALLBACK (gtk_main_quit), nullptr);

    auto* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy (settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras (settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls (settings, FALSE);
    auto* view = WEBKIT_WEB_VIEW (webkit_web_view_new_with_settings (settings));
    g_object_unref (settings);

    g_signal_connect (view, "load-changed", G_CALLBACK (onLoadChanged), nullptr);
    g_signal_connect (view, "notify::title", G_CALLBACK (onTitleChanged), nullptr);
    g_signal_connect (view, "load-failed", G_CALLBACK (onLoadFailed), nullptr);
    g_signal_connect (view, "decide-policy", G_CALLBACK (onDecidePolicy), nullptr);
    gtk_container_add (GTK_CONTAINER (plug), GTK_WIDGET (view));

    fcntl (controlFd, F_SETFL, fcntl (controlFd, F_GETFL) | O_NONBLOCK);
    auto* channel = g_io_channel_unix_new (controlFd);
    g_io_channel_set_encoding (channel, nullptr, nullptr);
    g_io_add_watch (channel, GIOCondition (G_IO_IN | G_IO_HUP | G_IO_ERR), onControl, view);

    gtk_widget_show_all (plug);
    if (auto* window = gtk_widget_get_window (plug))
        gdk_window_show (window);
    tell ("ready " + std::to_string (gtk_plug_get_id (GTK_PLUG (plug))));

    webkit_web_view_load_uri (view, argv[2]);
    gtk_main();

    g_io_channel_unref (channel);
    return 0;
}
