#pragma once

namespace Code
{
class Help;

/** What the start page asks of the window that shows it: the window implements it. */
class StartHost
{
public:
    virtual ~StartHost() = default;

    /** Expands the window to show the studio (true) or collapses it. */
    virtual void showCode (bool show) = 0;

    /** Shows or hides the studio's help browser. */
    virtual void showHelp (bool show) = 0;

    /** The studio's help browser, or null while there is none. */
    virtual Help* getHelp() = 0;
};
} // namespace Code
