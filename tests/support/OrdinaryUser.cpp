#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace OrdinaryUser
{
namespace
{
    /** Makes a file in the folder and takes it away again; false when the system refused. */
    bool canCreateFileIn (const std::string& folder)
    {
        const auto probe = folder + "/.probe";
        const int file = ::open (probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        ::close (file);
        ::unlink (probe.c_str());
        return true;
    }
} // namespace

bool ignoresPermissions()
{
    static const bool ignores = []
    {
        char folder[] = "/tmp/vemo-permissions-XXXXXX";
        if (::mkdtemp (folder) == nullptr)
            return ::geteuid() == 0;
        ::chmod (folder, 0555);
        const bool created = canCreateFileIn (folder);
        ::rmdir (folder);
        return created;
    }();
    return ignores;
}

void runCurrentTest()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE (test, nullptr);
    const std::string filter = std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char self[4096] = {};
    ASSERT_GT (::readlink ("/proc/self/exe", self, sizeof (self) - 1), 0);
    char* argv[] = { self, const_cast<char*> (filter.c_str()), nullptr };

    int output[2];
    ASSERT_EQ (::pipe2 (output, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // Only calls that the child of a program with threads may make. The powers that let root
        // pass permissions by leave the bounding set, so that neither this program nor anything it
        // starts can have them again: root then meets permissions as their owner, like any user.
        ::dup2 (output[1], 1);
        ::dup2 (output[1], 2);
        for (const int power : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE })
            if (::prctl (PR_CAPBSET_DROP, power, 0, 0, 0) != 0)
                ::_exit (126);
        ::execv (self, argv);
        ::_exit (127);
    }
    ::close (output[1]);

    std::string seen;
    char chunk[4096];
    for (ssize_t got; (got = ::read (output[0], chunk, sizeof (chunk))) != 0;)
    {
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        seen.append (chunk, (size_t) got);
        std::cout.write (chunk, got);
    }
    std::cout.flush();
    ::close (output[0]);

    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // 126: the powers could not be given up; 127: the program could not be started again.
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        << "the test without root's powers ended with status " << status;
    // A filter that matched nothing passes too; the child must have run this very test.
    EXPECT_NE (seen.find ("[  PASSED  ] 1 test."), std::string::npos);
}

UnwritableFolder::UnwritableFolder (const juce::File& f)
    : folder (f)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
}

UnwritableFolder::~UnwritableFolder() { ::chmod (folder.getFullPathName().toRawUTF8(), 0755); }

bool UnwritableFolder::canWrite() const { return canCreateFileIn (folder.getFullPathName().toStdString()); }

OwnTemporaryFolder::OwnTemporaryFolder()
    : folder (juce::File::createTempFile ("own").withFileExtension ({}))
    , previous (juce::SystemStats::getEnvironmentVariable ("TMPDIR", {}))
{
    folder.createDirectory();
    ::setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
}

OwnTemporaryFolder::~OwnTemporaryFolder()
{
    if (previous.isEmpty())
        ::unsetenv ("TMPDIR");
    else
        ::setenv ("TMPDIR", previous.toRawUTF8(), 1);
    folder.deleteRecursively();
}
} // namespace OrdinaryUser
