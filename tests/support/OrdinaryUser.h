#pragma once

#include <juce_core/juce_core.h>

/** File permissions as an ordinary user meets them. Root passes them by, so a test about a folder
    that its user may not write, run as root (as CI runs), runs itself again in a child that has
    lost root's power over permissions:

        if (OrdinaryUser::ignoresPermissions())
            return OrdinaryUser::runCurrentTest();
*/
namespace OrdinaryUser
{
/** True when this process can make a file in a folder whose permissions forbid it. */
bool ignoresPermissions();

/** Runs the test that is running now again, in a child of this program that permissions bind as
    they bind an ordinary user, and expects it to pass. Its output joins this program's. Call it
    before the test has made anything, as the child makes it all again. */
void runCurrentTest();

/** Takes write permission away from a folder while it lives; gives it back when it goes, so that
    the folder can be removed. */
class UnwritableFolder
{
public:
    explicit UnwritableFolder (const juce::File&);
    ~UnwritableFolder();

    /** Whether this process can still make a file there: a test must not go on when it can. */
    bool canWrite() const;

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (UnwritableFolder)
};

/** A fresh folder that is the temporary folder (TMPDIR) while it lives, so that a test may take it
    away from itself. */
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder();
    ~OwnTemporaryFolder();

    const juce::File folder;

private:
    const juce::String previous;

    JUCE_DECLARE_NON_COPYABLE (OwnTemporaryFolder)
};
} // namespace OrdinaryUser
