/*
 * Runs Code::Builder through whole builds and checks what each leaves behind: the status texts,
 * the message boxes, the files on disk and the state of a TestHost. A test writes sources through
 * the fixture, makes a project of the same name and steps the builder with runToEnd until it
 * reports the end. The sources export fixtureValue, and the number it returns tells which version
 * of the code the host holds afterwards. The fixture's statuses and boxes collect over a whole
 * test, so they can span several builders. The test of the command lines runs no build and asks
 * the builder for its options and task counts.
 */
#include "tests/studio/BuildFixture.h"

namespace
{

class BuilderTest : public BuildFixture
{
};

TEST_F (BuilderTest, ACppEffectInAFolderWithSpacesAndOtherLettersBuildsInstallsAndLoads)
{
    // The two escaped bytes are the UTF-8 form of one accented letter, and the s after them is no
    // hex digit, so the escape ends there. The path thus has both a space and a letter outside
    // ASCII.
    const auto folder = juce::String::fromUTF8 ("M\xc3\xbcsik Ordner");
    write (folder + "/Fuzz.cpp", exporting (41));
    write (folder + "/Fuzz.h", "");
    Code::Template<5> project (IPlugin::Effect, (folder + "/Fuzz").toRawUTF8());
    // The file on disk returns 41 and the document 42, so a host value of 42 shows that the save
    // came before the compile.
    project.sources[0].document.replaceAllContent (exporting (42)); // saved by the build
    TestHost host (plugins.getFile());

    // Whatever the process's directory is, the build uses the project's folder and leaves it.
    const auto elsewhere = juce::File ("/");
    elsewhere.setAsCurrentWorkingDirectory();
    // Held by pointer so that it can be destroyed before the last directory check, which then
    // covers the destructor as well as the run.
    auto builder = std::make_unique<Code::Builder> (project, 0, &host);
    EXPECT_EQ (builder->getStatus(), "Initialising...");
    ASSERT_TRUE (runToEnd (*builder));
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), elsewhere);

    EXPECT_FALSE (builder->hasFailed()) << builder->takeOutput();
    // runToEnd adds a status only if it is not in the list yet, so a text shown for many ticks
    // counts once and the order is that of first appearance. It reads the status after each run,
    // which is why "Initialising..." is not expected here.
    EXPECT_EQ (statuses, juce::StringArray ({ "Saving project...", "Compiling plugin...", "Compiling includes...",
                                              "Linking plugin...", "Cleaning build files...", "Reloading plugin...",
                                              "Build successful." }));
    EXPECT_EQ (host.value, 42);
    EXPECT_EQ (host.unloads, 1);
    EXPECT_TRUE (plugins.getFile().getChildFile ("Fuzz.dylib").existsAsFile());
    // The project's folder keeps no objects or libraries, while include.o stays in the shared
    // folder, where later builds find it.
    EXPECT_EQ (project.folder.findChildFiles (juce::File::findFiles, false, "*.o;*.dylib").size(), 0);
    EXPECT_TRUE (root().getChildFile ("include/include.o").existsAsFile());
    builder.reset();
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), elsewhere);
}

TEST_F (BuilderTest, AVorlaProjectCompilesThroughTheSharedWrapper)
{
    // No Echo.cpp is written. The fixture's wrapper includes the file named PLUGIN_NAME.k, so with
    // the name Echo it pulls in this one, and its 7 reaches the host.
    write ("Echo.k", exporting (7));
    Code::Template<5> project (IPlugin::Effect, "Echo");
    TestHost host (plugins.getFile());
    Code::Builder builder (project, Code::ModeBit::vorla, &host);
    ASSERT_TRUE (runToEnd (builder));
    EXPECT_FALSE (builder.hasFailed()) << builder.takeOutput();
    EXPECT_EQ (host.value, 7);
}

TEST_F (BuilderTest, ACompileErrorEndsTheBuildAndLeavesTheInstalledLibraryAndTheLoadedPluginAlone)
{
    // The semicolon after "return 1" is left out on purpose. The error falls on the first line of
    // the file, hence the search for "Fuzz.cpp:1:" below.
    write ("Fuzz.cpp", "extern \"C\" int fixtureValue() { return 1 }\n");
    write ("Fuzz.h", "");
    // Plain text is enough for the installed library, because the build ends before the reload and
    // the file is just compared afterwards.
    plugins.getFile().getChildFile ("Fuzz.dylib").replaceWithText ("the old library");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());

    Code::Builder builder (project, 0, &host);
    ASSERT_TRUE (runToEnd (builder));
    EXPECT_TRUE (builder.hasFailed());
    EXPECT_EQ (builder.getStatus(), "Compiling plugin... failed.");
    EXPECT_TRUE (builder.takeOutput().contains ("Fuzz.cpp:1:"));
    EXPECT_EQ (host.unloads, 0);
    EXPECT_EQ (plugins.getFile().getChildFile ("Fuzz.dylib").loadFileAsString(), "the old library");
}

TEST_F (BuilderTest, ACompilerThatCannotRunOrIsKilledFailsTheStepAndSaysWhy)
{
    write ("Fuzz.cpp", exporting (1));
    write ("Fuzz.h", "");
    TemporaryFolder bin ("bin");
    const auto killed = bin.getFile().getChildFile ("killed-compiler");
    // $$ is the shell's own process id, so the script kills itself before it can write an object.
    // The explicit "\n" matters: with JUCE's default of "\r\n" the #! line would name an
    // interpreter ending in a carriage return.
    killed.replaceWithText ("#!/bin/sh\nkill -9 $$\n", false, false, "\n");
    killed.setExecutePermission (true);

    struct Case
    {
        juce::String compiler, says;
    };
    // The first compiler cannot be started, the second starts and dies. Both end in the same
    // status, so the output has to tell them apart.
    for (auto& c : { Case{ "clang++-that-is-not-installed", "search path" },
                     Case{ killed.getFullPathName(), "ended without writing Fuzz.o" } })
    {
        SCOPED_TRACE (c.compiler);
        Code::Template<5> project (IPlugin::Effect, "Fuzz");
        TestHost host (plugins.getFile());
        Code::Builder builder (project, 0, &host);
        builder.compiler = c.compiler;
        ASSERT_TRUE (runToEnd (builder));
        EXPECT_TRUE (builder.hasFailed());
        EXPECT_EQ (builder.getStatus(), "Compiling plugin... failed.");
        EXPECT_TRUE (builder.takeOutput().contains (c.says));
        EXPECT_EQ (host.unloads, 0);
    }
}

TEST_F (BuilderTest, AFailedSaveStopsTheBuildBeforeAnythingIsCompiled)
{
    write ("Fuzz.cpp", exporting (1));
    // A directory with a file in it takes the header's name, so the header cannot be written
    // there.
    src().getChildFile ("Fuzz.h").createDirectory();
    src().getChildFile ("Fuzz.h/occupied").replaceWithText ("x");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    project.sources[1].document.replaceAllContent ("// edited\n");
    TestHost host (plugins.getFile());

    Code::Builder builder (project, 0, &host);
    ASSERT_TRUE (runToEnd (builder));
    EXPECT_EQ (builder.getStatus(), "Saving project... failed.");
    // After the failed save the edit still counts as unsaved.
    EXPECT_TRUE (project.sources[1].hasChanged());
    EXPECT_EQ (host.unloads, 0);
}

TEST_F (BuilderTest, AFailedInstallKeepsTheOldLibraryLoadsItAgainAndFailsTheBuild)
{
    write ("Fuzz.cpp", exporting (2));
    write ("Fuzz.h", "");
    {
        // An older build of the same project is installed and loaded.
        Code::Template<5> project (IPlugin::Effect, "Fuzz");
        TestHost host (plugins.getFile());
        Code::Builder builder (project, 0, &host);
        ASSERT_TRUE (runToEnd (builder));
        ASSERT_EQ (host.value, 2);
    }
    // The two versions differ in their number alone: 2 at the end means the old library, 3 would
    // mean the new one.
    write ("Fuzz.cpp", exporting (3));
    // Something in the way of the complete copy that would replace it.
    plugins.getFile().getChildFile (".Fuzz.dylib.incoming").createDirectory();
    // The file inside keeps the directory from being removed as an empty one.
    plugins.getFile().getChildFile (".Fuzz.dylib.incoming/occupied").replaceWithText ("x");

    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());
    Code::Builder builder (project, 0, &host);
    ASSERT_TRUE (runToEnd (builder));
    EXPECT_EQ (builder.getStatus(), "Reloading plugin... failed.");
    // The list covers both builds of this test, so it also shows that the first one raised no box.
    EXPECT_EQ (boxes, juce::StringArray ({ "ERROR" }));
    EXPECT_TRUE (builder.takeOutput().contains ("could not be copied"));
    EXPECT_EQ (host.value, 2); // the old library, whole and loaded again
}

TEST_F (BuilderTest, CommandLinesFollowTheBuildKindTheLevelAndTheProjectsDepth)
{
    Code::Template<5> project (IPlugin::Effect, "examples/Fuzz");
    project.optimisation = 4;
    Code::Builder release (project, 0, nullptr);
    const auto options = release.compileOptions();
    // Level 4 gives -Os. The project lies in a subfolder, so the paths climb two levels to reach
    // the root and its include folder.
    EXPECT_EQ (options.joinIntoString (" "),
               "-std=c++17 -v -g -gcodeview -Os -I . -I ../.. -I ../../include -fexceptions -arch x86_64 -arch arm64 "
               "-D_SYS_SIGNAL_H_ -D_SYS_WAIT_H_ -DDISABLE_C_HEADERS -DPLUGIN_NAME=Fuzz");
    EXPECT_EQ (release.linkOptions().joinIntoString (" "), "-g -Wl -shared -dll ../../include/include.o");
    EXPECT_EQ (release.getNumTasks(), 7);

    project.optimisation = 5;
    Code::Builder debug (project, Code::ModeBit::debug, nullptr);
    const auto debugOptions = debug.compileOptions();
    EXPECT_TRUE (debugOptions.contains ("-D_DEBUG"));
    EXPECT_TRUE (debugOptions.contains ("-fdiagnostics-show-template-tree"));
    EXPECT_FALSE (debugOptions.contains ("-fexceptions"));
    EXPECT_EQ (debug.getNumTasks(), 6); // no "Build successful." pause
    // The level is still 5, which gives -Oz where 4 gave -Os.
    EXPECT_TRUE (Code::Builder (project, 0, nullptr).compileOptions().contains ("-Oz"));

    Code::Template<5> synth (IPlugin::Synth, "Pad");
    // A Vorla synth takes one task more than the 7 of the plain effect above.
    EXPECT_EQ (Code::Builder (synth, Code::ModeBit::vorla, nullptr).getNumTasks(), 8);
}

TEST_F (BuilderTest, IncludesAreCompiledAgainOnlyWhenTheirObjectIsMissing)
{
    write ("Fuzz.cpp", exporting (1));
    write ("Fuzz.h", "");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    const auto object = root().getChildFile ("include/include.o");
    auto build = [&]
    {
        // Each call makes a new builder, so what one build passes to the next is what lies on
        // disk. Without a host the build must still succeed.
        Code::Builder builder (project, 0, nullptr);
        EXPECT_TRUE (runToEnd (builder));
        EXPECT_FALSE (builder.hasFailed()) << builder.takeOutput();
    };
    build();
    ASSERT_TRUE (object.existsAsFile());
    // juce::Time counts months from 0, so this is 1 January 2001. Compiling again would give the
    // object the present time, so a year of 2001 after the next build shows that it was left
    // alone.
    object.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0));
    build();
    EXPECT_EQ (object.getLastModificationTime().getYear(), 2001);
    object.deleteFile();
    build();
    EXPECT_TRUE (object.existsAsFile());
}
} // namespace
