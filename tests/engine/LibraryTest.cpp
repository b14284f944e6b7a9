#include "engine/Library.h"
#include "tests/engine/MiniPluginFolder.h"

#include <gtest/gtest.h>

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
    const auto a = first.nextCopyName (original.getFullPathName());
    const auto b = second.nextCopyName (original.getFullPathName());
    EXPECT_NE (a, bystander.getFullPathName());
    EXPECT_NE (a, b) << "two libraries in one process must not share a copy";

    ASSERT_TRUE (first.load (original.getFullPathName().toRawUTF8()));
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
    for (auto c : { Case{ "/tmp/a.dylib.d/MyEffect.dylib", "/tmp/a.dylib.d/MyEffect" },
                    Case{ "/tmp/plain/MySynth.dylib", "/tmp/plain/MySynth" } })
    {
        const auto copy = library.nextCopyName (c.path);
        EXPECT_TRUE (copy.startsWith (c.startsWith)) << copy;
        EXPECT_TRUE (copy.endsWith (".dylib")) << copy;
        EXPECT_TRUE (copy.substring ((int) strlen (c.startsWith)).dropLastCharacters (6).containsOnly ("0123456789"))
            << copy;
    }
}

TEST (LibraryTest, AClosedLibraryAnswersNotFoundAndKeepsItsError)
{
    Library library (false);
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
    plugins.install ("Effect", ".Hidden");
    plugins.folder.getChildFile ("Broken.dylib").replaceWithText ("text");
    MiniPluginFolder::fixtureFile ("Effect").copyFileTo (plugins.folder.getChildFile ("NoSuffix.so"));

    auto listed = [] (bool effect)
    {
        juce::StringArray names;
        Library (effect).listPlugins (names);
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
    EXPECT_EQ (library.call ("noSuchFunction", "MyEffect::nothing", nullptr, 1), Library::functionNotFound);
    EXPECT_NE (testing::internal::GetCapturedStdout().find ("Could not find MyEffect::nothing function (MyEffect):"),
               std::string::npos);
    EXPECT_EQ (library.getError(), Library::functionNotFound);
    library.close();
}
} // namespace
