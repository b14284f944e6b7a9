/*
 * Tests Library, which opens a mini plugin from a private copy of its file, calls its functions by
 * name and turns failures into a printed message, a return code or a stored error. load() makes
 * the copy, close() ends its use, and the tests compare folder contents before and after to see
 * that no copy stays behind. Later tests take away write permission to force the copy into the
 * temporary folder, or to make it fail altogether. The last one checks the form of the messages.
 */
#include "engine/Library.h"
#include "tests/engine/MiniPluginFolder.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
TEST (LibraryTest, OpensPrivateCopiesThatNeverReuseANameOrTouchAUsersFile)
{
    MiniPluginFolder plugins;
    auto original = plugins.install ("Effect", "MyEffect");
    // A real mini plugin that happens to carry the name a copy would get.
    auto bystander = plugins.install ("BareEffect", "MyEffect0");
    const auto bystanderSize = bystander.getSize();

    Library first (true), second (true);
    // Asking for a name has to skip files that already exist as well as names handed to another
    // Library, so neither result may be MyEffect0.dylib and the two must differ.
    const auto a = first.nextCopyName (original.getFullPathName());
    const auto b = second.nextCopyName (original.getFullPathName());
    EXPECT_NE (a, bystander.getFullPathName());
    EXPECT_NE (a, b) << "two libraries in one process must not share a copy";

    ASSERT_TRUE (first.load (original.getFullPathName().toRawUTF8()));
    // A second load without a close in between replaces the first, whose copy must disappear too.
    ASSERT_TRUE (first.load (original.getFullPathName().toRawUTF8()));
    first.close();

    EXPECT_EQ (plugins.fileNames(), juce::StringArray ({ "MyEffect.dylib", "MyEffect0.dylib" }));
    EXPECT_EQ (bystander.getSize(), bystanderSize);
}

TEST (LibraryTest, CopyNameReplacesOnlyTheFileSuffix)
{
    Library library (true);
    struct Case
    {
        const char* path;
        const char* startsWith;
    };
    // The first path has ".dylib" in a folder name, so cutting at the first match would give
    // "/tmp/a" and put the copy in the wrong folder.
    for (auto c : { Case{ "/tmp/a.dylib.d/MyEffect.dylib", "/tmp/a.dylib.d/MyEffect" },
                    Case{ "/tmp/plain/MySynth.dylib", "/tmp/plain/MySynth" } })
    {
        const auto copy = library.nextCopyName (c.path);
        EXPECT_TRUE (copy.startsWith (c.startsWith)) << copy;
        EXPECT_TRUE (copy.endsWith (".dylib")) << copy;
        // What remains between the original name and the suffix, which is 6 characters long, may
        // only be digits: "MySynth12.dylib" leaves "12".
        EXPECT_TRUE (copy.substring ((int) strlen (c.startsWith)).dropLastCharacters (6).containsOnly ("0123456789"))
            << copy;
    }
}

TEST (LibraryTest, AClosedLibraryAnswersNotFoundAndKeepsItsError)
{
    Library library (false);
    // An error is stored beforehand so the checks can tell the returned code from the stored one:
    // calls on a closed library return notFound but do not overwrite what is stored.
    library.setError (Library::destroyFailed);
    EXPECT_EQ (library.call ("synthOnControl", "MySynth::onControl", nullptr, 1, 0.5f), Library::notFound);
    EXPECT_EQ (library.getError(), Library::destroyFailed);
    EXPECT_EQ (library.getDebugData (nullptr, nullptr, nullptr, nullptr, nullptr), Library::notFound);
}

TEST (LibraryTest, AFileThatIsNoLibraryFailsToLoadWithoutAnError)
{
    MiniPluginFolder plugins;
    auto file = plugins.folder.getChildFile ("MyEffect.dylib");
    file.replaceWithText ("not a library");

    Library library (true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE (library.load (file.getFullPathName().toRawUTF8()));
    EXPECT_NE (testing::internal::GetCapturedStdout().find ("Could not find library (MyEffect.dylib)"),
               std::string::npos);
    // A failed load shows only in the return value and the printed message; the stored error is
    // left for failures of an opened library.
    EXPECT_EQ (library.getError(), Library::none);
    EXPECT_FALSE (library.isOpen());
    EXPECT_EQ (plugins.fileNames(), juce::StringArray ({ "MyEffect.dylib" }));
}

TEST (LibraryTest, ListsOnlyLibrariesOfItsOwnKind)
{
    MiniPluginFolder plugins;
    plugins.install ("Effect", "Echo");
    plugins.install ("BareEffect", "Gain");
    plugins.install ("Synth", "Organ");
    // A valid library, but its name starts with a dot, so it must not be listed.
    plugins.install ("Effect", ".Hidden");
    plugins.folder.getChildFile ("Broken.dylib").replaceWithText ("text");
    // Valid code again, this time without the .dylib suffix: the name rules it out, whereas
    // Broken.dylib has the right name and the wrong contents.
    MiniPluginFolder::fixtureFile ("Effect").copyFileTo (plugins.folder.getChildFile ("NoSuffix.so"));

    auto listed = [] (bool effect)
    {
        juce::StringArray names;
        Library (effect).listPlugins (names);
        // Sorted because the order in which a folder lists its files is not fixed.
        names.sort (false);
        return names;
    };
    EXPECT_EQ (listed (true), juce::StringArray ({ "Echo", "Gain" }));
    EXPECT_EQ (listed (false), juce::StringArray ({ "Organ" }));
}

TEST (LibraryTest, AFolderNamedLikeALibraryNeitherCutsPathsNorCountsAsOne)
{
    MiniPluginFolder plugins;
    const auto folder = plugins.folder.getChildFile ("Shared.dylib.d");
    folder.createDirectory();
    // Mini plugins are looked for beside the bundle, so this makes the oddly named folder the one
    // that is searched.
    PluginBundle::useBundleAt (folder.getChildFile ("Host.vst3"));
    MiniPluginFolder::fixtureFile ("Effect").copyFileTo (folder.getChildFile ("Echo.dylib"));
    MiniPluginFolder::fixtureFile ("Effect").copyFileTo (folder.getChildFile ("Other.so"));

    Library library (true);
    juce::StringArray names;
    library.listPlugins (names);
    EXPECT_EQ (names, juce::StringArray ({ "Echo" }));

    library.setName ("Echo");
    char path[Library::pathCapacity];
    ASSERT_TRUE (library.getPluginPath (path, sizeof (path)));
    ASSERT_TRUE (library.load (path));
    library.close();
    // Only Echo.dylib and Other.so are left, so the private copy was made and removed without harm
    // to either.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 2);
}

TEST (LibraryTest, NamesAreCutTo255Characters)
{
    Library library (true);
    const std::string longName (400, 'n');
    library.setName (longName.c_str());
    EXPECT_EQ (std::string (library.getName()), std::string (255, 'n'));

    char path[Library::pathCapacity];
    MiniPluginFolder plugins;
    // Even when it returns false, getPluginPath() must leave terminated text in the buffer, since
    // the next line runs strlen over it.
    EXPECT_FALSE (library.getPluginPath (path, sizeof (path)));
    EXPECT_LT (strlen (path), sizeof (path));
}
} // namespace

namespace
{
TEST (LibraryTest, AMissingFunctionIsReportedAndStored)
{
    MiniPluginFolder plugins;
    auto file = plugins.install ("Effect", "MyEffect");
    Library library (true);
    ASSERT_TRUE (library.load (file.getFullPathName().toRawUTF8()));

    testing::internal::CaptureStdout();
    // Unlike a call on a closed library, this failure is stored as well as returned. The message
    // uses the readable name from the second argument, not the symbol that was looked up.
    EXPECT_EQ (library.call ("noSuchFunction", "MyEffect::nothing", nullptr, 1), Library::functionNotFound);
    EXPECT_NE (testing::internal::GetCapturedStdout().find ("Could not find MyEffect::nothing function (MyEffect):"),
               std::string::npos);
    EXPECT_EQ (library.getError(), Library::functionNotFound);
    library.close();
}
} // namespace

namespace
{
/** A folder with a mini plugin in it that this user may not write, as in a system-wide install,
    and a temporary folder of the test's own. */
struct SystemWideInstall
{
    SystemWideInstall() { library = plugins.install ("Effect", "MyEffect"); }

    /** The lines in the process's memory map that name a file inside the folder. */
    static juce::StringArray mapped (const juce::File& inside)
    {
        // Linux lists every mapped file of the process here and appends "(deleted)" to those whose
        // file has been removed, which lets a test see where running code came from.
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/maps").loadFileAsString());
        juce::StringArray found;
        // The added slash keeps a folder such as /tmp/ab from matching when /tmp/a is meant.
        for (auto& line : lines)
            if (line.contains (inside.getFullPathName() + "/"))
                found.add (line);
        return found;
    }

    MiniPluginFolder plugins;
    juce::File library;
    OrdinaryUser::OwnTemporaryFolder own;
    // A reference into own, so a copy of this struct would still refer to the folder of the one it
    // was copied from.
    const juce::File& temporary = own.folder;
};

TEST (LibraryTest, BesideALibraryThatTheUserCannotWriteTheCopyIsMadeInAPrivateFolderAndStillGoes)
{
    // Root may write whatever the permission bits say, so the folder could not be made unwritable.
    // In that case the test is handed to OrdinaryUser and this run ends.
    if (OrdinaryUser::ignoresPermissions())
        return OrdinaryUser::runCurrentTest();
    SystemWideInstall install;
    // Declared after install so that it is destroyed first, while the folder it refers to still
    // exists.
    const OrdinaryUser::UnwritableFolder unwritable (install.plugins.folder);
    ASSERT_FALSE (unwritable.canWrite());

    Library library (true);
    testing::internal::CaptureStdout();
    // Loading twice shows that replacing an open library works from the temporary folder as well.
    for (int load = 0; load < 2; ++load)
    {
        ASSERT_TRUE (library.load (install.library.getFullPathName().toRawUTF8()));
        auto* object = library.createEffect (48000.0f);
        EXPECT_NE (object, nullptr);
        // The code runs from a copy that was made in the user's temporary folder, and is gone.
        const auto mapped = SystemWideInstall::mapped (install.temporary);
        // Without this check an empty list would let the loop below pass without testing anything.
        EXPECT_FALSE (mapped.isEmpty());
        for (auto& line : mapped)
            EXPECT_TRUE (line.endsWith ("(deleted)")) << line;
        // The object's code lives in the loaded library, so it has to go before the next load or
        // the close takes that code away.
        library.destroy (object);
    }
    library.close();
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "");
    // The path reported is that of the installed file, not of the copy, and it is still there
    // after close().
    EXPECT_EQ (library.getLoadedPath(), install.library.getFullPathName());
    EXPECT_EQ (install.plugins.fileNames(), juce::StringArray ({ "MyEffect.dylib" }));
    // Folders are counted too, so the private folder made for the copy must be gone along with the
    // file.
    EXPECT_EQ (install.temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (LibraryTest, WhenNoCopyCanBeMadeAnywhereTheRefusalIsPrintedAndNotTheLoadersText)
{
    if (OrdinaryUser::ignoresPermissions())
        return OrdinaryUser::runCurrentTest();
    SystemWideInstall install;
    // Both places where a copy could go are closed, first the folder of the library and then the
    // temporary one.
    const OrdinaryUser::UnwritableFolder unwritable (install.plugins.folder), noTemporary (install.temporary);
    ASSERT_FALSE (unwritable.canWrite());

    Library library (true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE (library.load (install.library.getFullPathName().toRawUTF8()));
    const auto printed = juce::String (testing::internal::GetCapturedStdout());
    EXPECT_TRUE (printed.startsWith ("Could not copy library (MyEffect.dylib):")) << printed;
    // The message has to name each place that was tried and the system's reason, so that the user
    // can see which permission is lacking.
    EXPECT_TRUE (printed.contains ("cannot create " + install.plugins.folder.getFullPathName() + "/MyEffect"))
        << printed;
    EXPECT_TRUE (printed.contains ("Permission denied")) << printed;
    EXPECT_TRUE (printed.contains (install.temporary.getFullPathName())) << printed;
    // This phrase comes from the system's loader. Its absence shows that loading stops once
    // copying has failed, instead of trying to open a copy that does not exist.
    EXPECT_FALSE (printed.contains ("cannot open shared object file")) << printed;
    EXPECT_TRUE (printed.endsWith ("\n")) << printed;
    EXPECT_EQ (library.getError(), Library::none);
    EXPECT_FALSE (library.isOpen());
    EXPECT_EQ (install.plugins.fileNames(), juce::StringArray ({ "MyEffect.dylib" }));
}

TEST (LibraryTest, EveryMessageEndsItsLine)
{
    MiniPluginFolder plugins;
    struct Case
    {
        const char* fixture;
        bool effect;
        const char* says;
        // Runs only if the load succeeds; the first row's message comes from load() itself, so its
        // action does nothing.
        std::function<void (Library&)> act;
    };
    const Case cases[] = {
        { nullptr, true, "Could not find library (MyEffect.dylib):", [] (Library&) {} },
        { "Effect", true, "Could not find MyEffect::nothing function (MyEffect):",
          [] (Library& l) { l.call ("noSuchFunction", "MyEffect::nothing", nullptr, 1); } },
        { "EffectNoCreate", true,
          "Could not create effect (MyEffect):", [] (Library& l) { l.createEffect (48000.0f); } },
        { "SynthNoCreate", false, "Could not load synth (MySynth):", [] (Library& l) { l.createSynth (48000.0f); } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.says);
        Library library (c.effect);
        // A new Library already has a name that follows its kind, MyEffect or MySynth, and the
        // file is named to match.
        auto file = plugins.folder.getChildFile (juce::String (library.getName()) + ".dylib");
        if (c.fixture != nullptr)
            MiniPluginFolder::fixtureFile (c.fixture).copyFileTo (file);
        else
            file.replaceWithText ("not a library");

        testing::internal::CaptureStdout();
        if (library.load (file.getFullPathName().toRawUTF8()))
            c.act (library);
        library.close();
        const auto printed = testing::internal::GetCapturedStdout();
        // With a start position of 0, rfind can only match at the very beginning, so a result of 0
        // means that the output starts with the expected text.
        EXPECT_EQ (printed.rfind (c.says, 0), 0u) << printed;
        EXPECT_TRUE (!printed.empty() && printed.back() == '\n') << printed;
        // Several rows use the same file name, so each one clears away its file before the next is
        // written.
        file.deleteFile();
    }
}
} // namespace
