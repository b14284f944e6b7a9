#pragma once

#include <juce_core/juce_core.h>

/** File permissions as an ordinary user meets them. Root ignores them, so a test about a folder that
    its user may not write, run as root (as CI runs), runs itself again as the user "nobody":

        if (OrdinaryUser::ignoresPermissions())
            return OrdinaryUser::runCurrentTest();
*/
namespace OrdinaryUser
{
/** True when this process may write where the permissions say it may not. */
bool ignoresPermissions();

/** Runs the test that is running now again, in a child of this program as "nobody", with a home
    and a temporary folder of its own, and expects it to pass. Its output joins this program's.
    Call it before the test has made anything that the child would meet. */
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
