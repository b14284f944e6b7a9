#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

namespace OrdinaryUser
{
bool ignoresPermissions() { return ::geteuid() == 0; }

namespace
{
    /** A folder that "nobody" owns, for its home and its temporary files; removed with them. */
    struct ChildRoot
    {
        ChildRoot (uid_t user, gid_t group)
        {
            char name[] = "/tmp/vemo-ordinary-XXXXXX";
            if (::mkdtemp (name) == nullptr)
                return;
            const juce::File made (name);
            for (auto sub : { "", "/home", "/tmp", "/run" })
            {
                const auto path = made.getFullPathName() + sub;
                if ((*sub != 0 && ::mkdir (path.toRawUTF8(), 0700) != 0)
                    || ::chown (path.toRawUTF8(), user, group) != 0)
                {
                    made.deleteRecursively();
                    return;
                }
            }
            folder = made;
        }
        ~ChildRoot() { folder.deleteRecursively(); }

        juce::File folder;
    };
} // namespace

void runCurrentTest()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE (test, nullptr);
    const std::string filter = std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name();

    const auto* nobody = ::getpwnam ("nobody");
    const uid_t user = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t group = nobody != nullptr ? nobody->pw_gid : 65534;
    const ChildRoot root (user, group);
    ASSERT_TRUE (root.folder.isDirectory()) << "no folder for the ordinary user";
    const auto path = root.folder.getFullPathName().toStdString();

    char self[4096] = {};
    ASSERT_GT (::readlink ("/proc/self/exe", self, sizeof (self) - 1), 0);

    // Everything the child needs is made before the fork: after it, only calls that a
    // multi-threaded program may make in its child.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        const auto key = entry.substr (0, entry.find ('='));
        if (key != "HOME" && key != "TMPDIR" && key != "XDG_RUNTIME_DIR" && key != "XDG_CONFIG_HOME"
            && key != "XDG_DATA_HOME" && key != "XDG_CACHE_HOME")
            environment.push_back (entry);
    }
    for (auto entry : { "HOME=" + path + "/home", "TMPDIR=" + path + "/tmp", "XDG_RUNTIME_DIR=" + path + "/run" })
        environment.push_back (entry);
    std::vector<char*> envp, argv{ self, const_cast<char*> (filter.c_str()), nullptr };
    for (auto& entry : environment)
        envp.push_back (entry.data());
    envp.push_back (nullptr);
    const auto home = path + "/home";

    int output[2];
    ASSERT_EQ (::pipe (output), 0);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        ::dup2 (output[1], 1);
        ::dup2 (output[1], 2);
        ::close (output[0]);
        ::close (output[1]);
        if (::setgroups (0, nullptr) != 0 || ::setgid (group) != 0 || ::setuid (user) != 0
            || ::chdir (home.c_str()) != 0)
            ::_exit (126);
        ::execve (self, argv.data(), envp.data());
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
    // 126: the user could not be taken on; 127: the program could not be started as that user,
    // who must be able to read it and the folders above it.
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        << "the test as user " << user << " ended with status " << status;
    // A filter that matched nothing passes too; the child must have run this very test.
    EXPECT_NE (seen.find ("[  PASSED  ] 1 test."), std::string::npos);
}

UnwritableFolder::UnwritableFolder (const juce::File& f)
    : folder (f)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
}

UnwritableFolder::~UnwritableFolder() { ::chmod (folder.getFullPathName().toRawUTF8(), 0755); }

bool UnwritableFolder::canWrite() const { return ::access (folder.getFullPathName().toRawUTF8(), W_OK) == 0; }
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
