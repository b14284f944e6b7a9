/*
 * Tests the platform layer against the real system: paths of plug-in bundles, copying and removing
 * files, private folders, rewritten compiler arguments and X11 queries about a destroyed window.
 * The file tests work in fresh temporary folders and remove them at the end. The bundle location
 * and the Xlib error handler are state of the whole process, so the tests that change them put
 * them back. The last test needs a running X server.
 */
#include "platform/FileOperations.h"
#include "platform/PluginBundle.h"
#include "platform/Toolchain.h"
#include "platform/x11/X11Connection.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The code of a plug-in lies deep inside its bundle; a standalone program lies beside it.
TEST (PluginBundleTest, FindsTheBundleOfAPluginAndOfAProgramBesideIt)
{
    // In the last case "Resources" stands where an architecture folder is expected, so the answer
    // is the image's own path with its extension replaced, although an X.vst3 lies above it.
    const struct
    {
        const char* image;
        const char* bundle;
    } cases[] = {
        { "/home/a user/.vst3/Orvane.vst3/Contents/x86_64-linux/Orvane.so", "/home/a user/.vst3/Orvane.vst3" },
        { "/opt/plugins/Tuvane.vst3/Contents/aarch64-linux/Tuvane.so", "/opt/plugins/Tuvane.vst3" },
        { "/opt/plugins/Tuvane", "/opt/plugins/Tuvane.vst3" },
        // A folder that only looks like a bundle's inside is not one: the program's own name counts.
        { "/opt/Contents/x86_64-linux/Tool", "/opt/Contents/x86_64-linux/Tool.vst3" },
        { "/opt/X.vst3/Contents/Resources/Orvane.so", "/opt/X.vst3/Contents/Resources/Orvane.vst3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PluginBundle::forImage (juce::File (c.image)).getFullPathName(), juce::String (c.bundle)) << c.image;
}

TEST (PluginBundleTest, ResourcesAndTheFolderHoldingTheBundleFollowTheBundle)
{
    const juce::File bundle ("/tmp/some where/Orvane.vst3");
    // The location set here outlasts the call, and find, resources and folderHolding all answer
    // from it.
    PluginBundle::useBundleAt (bundle);
    EXPECT_EQ (PluginBundle::find ("audio.vemo.synth"), bundle);
    EXPECT_EQ (PluginBundle::resources ("audio.vemo.synth").getFullPathName(),
               juce::String ("/tmp/some where/Orvane.vst3/Contents/Resources"));
    EXPECT_EQ (PluginBundle::folderHolding ("audio.vemo.synth").getFullPathName(), juce::String ("/tmp/some where"));
    // An empty file takes the setting back; otherwise later tests in the same process would still
    // get this bundle.
    PluginBundle::useBundleAt ({});
    EXPECT_NE (PluginBundle::find ("audio.vemo.synth"), bundle);
}

TEST (FileOperationsTest, ACopyKeepsTheBytesAndThePermissionsAndAFailureSaysSo)
{
    // createTempFile only picks an unused name, so the folder itself has to be created.
    const auto folder = juce::File::createTempFile ("platform");
    ASSERT_TRUE (folder.createDirectory());
    const auto from = folder.getChildFile ("a b.dylib"), to = folder.getChildFile ("a b0.dylib");

    juce::MemoryBlock bytes;
    // Each append adds one byte of i, on a little-endian machine the lowest, so the content runs
    // from 0 to 255 over and over.
    for (int i = 0; i < 200000; ++i) // more than one chunk of the copy
        bytes.append (&i, 1);
    ASSERT_TRUE (from.replaceWithData (bytes.getData(), bytes.getSize()));
    // 0750 differs from the 0644 a new file usually gets, so a copy that carried over only the
    // bytes would fail the check below.
    ASSERT_EQ (::chmod (from.getFullPathName().toRawUTF8(), 0750), 0);

    ASSERT_TRUE (FileOperations::copyFile (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()));
    juce::MemoryBlock copied;
    ASSERT_TRUE (to.loadFileAsData (copied));
    EXPECT_EQ (copied, bytes);
    // The keyword struct is needed because the function stat hides the type of the same name.
    struct stat info
    {
    };
    ASSERT_EQ (::stat (to.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ (info.st_mode & 07777, 0750u);

    EXPECT_FALSE (FileOperations::copyFile (folder.getChildFile ("missing").getFullPathName().toRawUTF8(),
                                            folder.getChildFile ("other").getFullPathName().toRawUTF8()));
    std::string refusal;
    const auto nowhere = folder.getChildFile ("no/such/folder/x").getFullPathName();
    EXPECT_FALSE (FileOperations::copyFile (from.getFullPathName().toRawUTF8(), nowhere.toRawUTF8(), &refusal));
    // The message names the target and ends in the system's English text for ENOENT.
    EXPECT_EQ (refusal, "cannot create " + nowhere.toStdString() + ": No such file or directory");

    EXPECT_TRUE (FileOperations::removeFile (to.getFullPathName().toRawUTF8()));
    EXPECT_FALSE (FileOperations::exists (to.getFullPathName().toRawUTF8()));
    // The second removal finds nothing and has to report that as a failure.
    EXPECT_FALSE (FileOperations::removeFile (to.getFullPathName().toRawUTF8()));

    std::vector<std::string> names;
    ASSERT_TRUE (FileOperations::listFolder (folder.getFullPathName().toRawUTF8(), names));
    // Only the copy was removed, so the source file is still listed.
    EXPECT_NE (std::find (names.begin(), names.end(), "a b.dylib"), names.end());
    EXPECT_FALSE (FileOperations::listFolder (folder.getChildFile ("missing").getFullPathName().toRawUTF8(), names));
    folder.deleteRecursively();
}

TEST (FileOperationsTest, APrivateFolderIsNewAndOnlyItsOwnerMayEnterIt)
{
    std::string refusal;
    // Two calls in a row have to create two different folders.
    const auto first = FileOperations::makePrivateFolder (refusal),
               second = FileOperations::makePrivateFolder (refusal);
    ASSERT_FALSE (first.empty()) << refusal;
    EXPECT_NE (first, second);
    struct stat info
    {
    };
    // lstat does not follow a symbolic link, so a link to a folder would fail the S_ISDIR check.
    ASSERT_EQ (::lstat (first.c_str(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode));
    EXPECT_EQ (info.st_mode & 07777, 0700u);
    EXPECT_EQ (info.st_uid, ::geteuid());
    EXPECT_TRUE (FileOperations::removeFolder (first.c_str()));
    EXPECT_TRUE (FileOperations::removeFolder (second.c_str()));
    EXPECT_FALSE (FileOperations::exists (first.c_str()));
}

// Whole lists are compared, so order counts: arguments that stay keep their order and new ones
// come at the end. "-arch" goes together with the value after it, which is why both pairs vanish.
TEST (ToolchainTest, CompileAndLinkLinesBecomeOnesThisLinkerLoads)
{
    using A = juce::StringArray;
    // A release compile: the architecture pairs and the Windows debug format go, position-independent code comes.
    EXPECT_EQ (Platform::toolchainArguments (A{ "-c", "Fuzz.cpp", "-g", "-gcodeview", "-O3", "-arch", "x86_64", "-arch",
                                                "arm64", "-DPLUGIN_NAME=Fuzz" }),
               (A{ "-c", "Fuzz.cpp", "-g", "-O3", "-DPLUGIN_NAME=Fuzz", "-fPIC" }));
    // A debug compile keeps the library's own types for the debugger.
    EXPECT_EQ (Platform::toolchainArguments (A{ "-c", "Fuzz.cpp", "-g", "-D_DEBUG" }),
               (A{ "-c", "Fuzz.cpp", "-g", "-D_DEBUG", "-fPIC", "-fstandalone-debug" }));
    // A link binds the library's own symbols first and refuses undefined ones.
    EXPECT_EQ (Platform::toolchainArguments (
                   A{ "-g", "-Wl", "-shared", "-dll", "../include/include.o", "Fuzz.o", "-o", "Fuzz.dylib" }),
               (A{ "-g", "-shared", "../include/include.o", "Fuzz.o", "-o", "Fuzz.dylib", "-fPIC", "-Wl,-Bsymbolic",
                   "-Wl,-z,defs" }));
}
} // namespace

TEST (X11ConnectionTest, AWindowThatIsGoneIsAnsweredWithoutEndingTheProcess)
{
    X11Connection x11;
    ASSERT_TRUE (x11.isOpen());
    // The window belongs to a second connection, so it can disappear without x11 having a part in
    // it.
    auto* other = XOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    const auto gone = XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (other, gone);
    // XSync returns once the server has carried out the destruction. Without it the requests of
    // x11, sent over another connection, could still find the window alive.
    XSync (other, False);

    // Xlib's own handler ends the process on any error, and a host may leave it in place; the
    // host's window, and with it ours, can go at any moment.
    const auto hostsHandler = XSetErrorHandler (nullptr);
    // A request about a destroyed window makes the server answer with an error. The calls have to
    // absorb it and return 0 or false.
    EXPECT_EQ (x11.topLevelOf (gone), 0u);
    x11.watchAncestors (gone);
    x11.watchProperties (gone);
    EXPECT_FALSE (x11.isManaged (gone));
    EXPECT_FALSE (x11.isFullScreen (gone));
    EXPECT_FALSE (x11.drainEvents (gone));
    XSetErrorHandler (hostsHandler);
    XCloseDisplay (other);
}
