/*
 * Checks project handling against real files: unpacking the project folder, loading, reloading,
 * saving, creating, naming and listing projects, and encoding the background picture. The loading
 * and saving tests write files under src, open a Code::Template on them, change its documents or
 * the disk, then compare the two. Files have to be written before the template is opened, because
 * opening reads them. For an effect, slot 0 of sources is the .cpp, 1 the .h and 2 the .k.
 */
#include "studio/projects/BackgroundSource.h"
#include "studio/projects/NewProjectName.h"
#include "studio/projects/ProjectList.h"
#include "studio/projects/Template.h"
#include "tests/studio/ProjectFixture.h"

namespace
{

class ProjectTest : public ProjectFixture
{
};

TEST_F (ProjectTest, RootIsUnpackedFromTheStarterArchiveWithoutOverwritingAndComesBackWhenDeleted)
{
    // The bundle also has a MyEffect.k template, with another text, so "archive text" at the end
    // proves that the file came out of the archive. The archive must exist before
    // GetProjectFolder() is called, which unpacks it when the root is missing.
    writeArchive ({ { "include/include.cpp", "// shared\n" }, { "src/MyEffect.k", "archive text\n" } });

    auto folder = Code::GetProjectFolder();
    EXPECT_EQ (folder, root());
    EXPECT_EQ (folder.getChildFile ("include/include.cpp").loadFileAsString(), "// shared\n");

    // An existing root is left alone, even when it lacks what the archive holds.
    folder.getChildFile ("include/include.cpp").deleteFile();
    Code::GetProjectFolder();
    EXPECT_FALSE (folder.getChildFile ("include/include.cpp").exists());

    folder.deleteRecursively();
    Code::GetProjectFolder();
    EXPECT_EQ (folder.getChildFile ("src/MyEffect.k").loadFileAsString(), "archive text\n");
}

TEST_F (ProjectTest, LoadingFillsTheSlotsOfTheBuildTypeFromTheProjectsFolder)
{
    write ("examples/Fuzz.cpp", "cpp");
    write ("examples/Fuzz.k", "vorla");

    // The path is relative to src and has no extension; its last part becomes the name, the rest
    // goes into folder.
    Code::Template<5> effect (IPlugin::Effect, "examples/Fuzz");
    EXPECT_EQ (effect.name, "Fuzz");
    EXPECT_EQ (effect.folder, src().getChildFile ("examples"));
    EXPECT_EQ (effect.filenames, juce::StringArray ({ "Fuzz.cpp", "Fuzz.h", "Fuzz.k" }));
    EXPECT_EQ (effect.sources[0].document.getAllContent(), "cpp");
    EXPECT_EQ (effect.sources[1].document.getAllContent(), ""); // missing file: empty document
    EXPECT_EQ (effect.sources[2].document.getAllContent(), "vorla");

    // Without a name the type's template name is used. A synth fills all five slots, the note's
    // files first, so slot 0 is not the synth's own .cpp.
    Code::Template<5> synth (IPlugin::Synth, nullptr);
    EXPECT_EQ (synth.name, "MySynth");
    EXPECT_EQ (synth.filenames,
               juce::StringArray ({ "MySynthNote.cpp", "MySynthNote.h", "MySynth.cpp", "MySynth.h", "MySynth.k" }));
}

TEST_F (ProjectTest, SavingWritesChangedTextAndLeavesEmptyMissingFilesAbsent)
{
    write ("Fuzz.cpp", "old");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    project.sources[0].document.replaceAllContent ("new text\n");
    EXPECT_TRUE (project.hasUnsavedSources());

    EXPECT_TRUE (project.save());
    EXPECT_EQ (src().getChildFile ("Fuzz.cpp").loadFileAsString(), "new text\n");
    EXPECT_FALSE (project.hasUnsavedSources());
    EXPECT_FALSE (src().getChildFile ("Fuzz.h").exists());
    EXPECT_FALSE (src().getChildFile ("Background").exists());
    EXPECT_EQ (src().findChildFiles (juce::File::findFiles, false).size(), 1); // no temporary left behind
}

TEST_F (ProjectTest, ReloadingTheTextJustSavedKeepsTheBreakpointsAndANewTextReplacesIt)
{
    // Every build saves the sources and reloads them once the new mini plugin is in.
    write ("Fuzz.cpp", "one\ntwo\n");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    auto& document = project.sources[0].document;
    document.toggleBreakpoint (2);
    project.reload();
    EXPECT_TRUE (document.isBreakpoint (2));
    EXPECT_EQ (document.getAllContent(), "one\ntwo\n");

    write ("Fuzz.cpp", "changed\n");
    project.reload();
    EXPECT_EQ (document.getAllContent(), "changed\n");
    EXPECT_FALSE (project.hasUnsavedSources());
}

TEST_F (ProjectTest, ReloadingADifferentTextKeepsTheBreakpointsOnLinesThatStillExist)
{
    // Eight lines at first, five after the outside change: the breakpoint on 2 keeps its line, the
    // one on 7 loses it.
    write ("Fuzz.cpp", "1\n2\n3\n4\n5\n6\n7\n8\n");
    write ("Background", "#define BACKGROUND \\\n\"old\"");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    auto& document = project.sources[0].document;
    for (int line : { 2, 7 })
        document.toggleBreakpoint (line);

    // Unsaved edits, then a reload (as Unload and Load make it) of a file changed outside.
    document.insertText (0, "edit ");
    write ("Fuzz.cpp", "one\ntwo\nthree\nfour\nfive");
    project.reload();
    EXPECT_EQ (document.getAllContent(), "one\ntwo\nthree\nfour\nfive");
    juce::Array<int> flagged;
    document.getBreakpoints (&flagged);
    EXPECT_EQ (flagged, juce::Array<int> ({ 2 })) << "line 7 is gone";
    EXPECT_FALSE (project.hasUnsavedSources());
    // The reload of a source can be undone; that of the picture cannot.
    document.undo();
    // One undo takes back the reload alone and the typed "edit " is still there, so a reload must
    // be an undo step of its own.
    EXPECT_EQ (document.getAllContent(), "edit 1\n2\n3\n4\n5\n6\n7\n8\n");
    write ("Background", "#define BACKGROUND \\\n\"new\"");
    project.reload();
    EXPECT_EQ (project.background.document.getAllContent(), "#define BACKGROUND \\\n\"new\"");
    EXPECT_FALSE (project.background.document.getUndoManager().canUndo());

    // A missing file keeps none.
    document.toggleBreakpoint (1);
    src().getChildFile ("Fuzz.cpp").deleteFile();
    EXPECT_FALSE (project.sources[0].reload());
    write ("Fuzz.cpp", "back\n");
    project.reload();
    EXPECT_EQ (document.getBreakpoints (nullptr), 0);

    // Loading, even the same project again, starts afresh: no breakpoint, nothing to undo.
    document.toggleBreakpoint (1);
    document.insertText (0, "typed ");
    // The text comes from disk again, so "typed " is dropped unsaved; a caller who wants to keep
    // edits has to save before loading.
    project.load ("Fuzz");
    EXPECT_EQ (document.getAllContent(), "back\n");
    EXPECT_EQ (document.getBreakpoints (nullptr), 0);
    EXPECT_FALSE (document.getUndoManager().canUndo());
}

TEST_F (ProjectTest, ALineBreakTypedIntoASourceIsSavedAsOneLineFeed)
{
    write ("Fuzz.cpp", "one\n");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    // Declared after the project so that it is destroyed first: the editor holds a reference to
    // the document.
    juce::CodeEditorComponent editor (project.sources[0].document, nullptr);
    editor.moveCaretToEnd (false);
    editor.insertTextAtCaret ("two");
    // The return key inserts the document's own line break, which in JUCE's CodeDocument is CR LF
    // unless set otherwise. Saved unchanged, it would make the file end in "\r\n".
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (project.save());
    EXPECT_EQ (src().getChildFile ("Fuzz.cpp").loadFileAsString(), "one\ntwo\n");
}

TEST_F (ProjectTest, AfterSwitchingProjectUndoNeverBringsBackTheOtherProjectsText)
{
    write ("Fuzz.cpp", "fuzz\n");
    write ("Hum.cpp", "hum\n");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    auto& document = project.sources[0].document;
    document.toggleBreakpoint (1);
    project.load ("Hum");
    EXPECT_EQ (document.getAllContent(), "hum\n");
    EXPECT_FALSE (document.isBreakpoint (1));
    // If load() kept the undo history, this would put "fuzz\n" into Hum's document, and the next
    // save would write it to Hum.cpp.
    document.undo();
    EXPECT_EQ (document.getAllContent(), "hum\n");
    EXPECT_FALSE (project.hasUnsavedSources());
}

TEST_F (ProjectTest, AFailedSaveKeepsTheDocumentChangedAndReportsIt)
{
    write ("Fuzz.cpp", "old");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    // Something that cannot be replaced by a file stands where the header goes.
    src().getChildFile ("Fuzz.h").createDirectory();
    // With a file inside, the folder cannot be removed or replaced by a plain delete or rename.
    // The save must fail and not clear the way by deleting the contents, hence the check for this
    // file afterwards.
    src().getChildFile ("Fuzz.h/keep").replaceWithText ("x");
    project.sources[1].document.replaceAllContent ("header\n");
    project.sources[0].document.replaceAllContent ("body\n");

    EXPECT_FALSE (project.save());
    EXPECT_TRUE (project.sources[1].hasChanged());
    EXPECT_TRUE (src().getChildFile ("Fuzz.h/keep").existsAsFile());
    // The other files are still saved.
    EXPECT_FALSE (project.sources[0].hasChanged());
    EXPECT_EQ (src().getChildFile ("Fuzz.cpp").loadFileAsString(), "body\n");
}

TEST_F (ProjectTest, CreatingWritesTheLanguagesFilesFromTemplatesAndNeverOverwrites)
{
    Code::Template<5> effect (IPlugin::Effect, nullptr);
    // Mode 0 writes the C++ files and no .k. The project's name replaces MyEffect in the include
    // line as well as in the comment.
    ASSERT_TRUE (effect.create ("examples/Fuzz", 0));
    EXPECT_EQ (effect.name, "Fuzz");
    EXPECT_EQ (src().getChildFile ("examples/Fuzz.cpp").loadFileAsString(), "#include \"Fuzz.h\"\n// Fuzz body\n");
    EXPECT_TRUE (src().getChildFile ("examples/Fuzz.h").existsAsFile());
    EXPECT_FALSE (src().getChildFile ("examples/Fuzz.k").exists());

    ASSERT_TRUE (effect.create ("examples/Fuzz", Code::ModeBit::vorla));
    EXPECT_EQ (src().getChildFile ("examples/Fuzz.k").loadFileAsString(), "class Fuzz : public Stereo::Effect {};\n");

    write ("Keep.cpp", "mine");
    effect.create ("Keep", 0);
    EXPECT_EQ (src().getChildFile ("Keep.cpp").loadFileAsString(), "mine");

    // A template the bundle lacks gives an empty file.
    resources().getChildFile ("MySynthNote.h").deleteFile();
    Code::Template<5> synth (IPlugin::Synth, nullptr);
    // MySynth is replaced inside longer words too: MySynthNote becomes PadNote, both in the file
    // name and in the text.
    synth.create ("Pad", 0);
    EXPECT_EQ (src().getChildFile ("PadNote.cpp").loadFileAsString(), "// PadNote\n");
    EXPECT_TRUE (src().getChildFile ("PadNote.h").existsAsFile());
    EXPECT_EQ (src().getChildFile ("PadNote.h").getSize(), 0);
}

// One row of the table below: the typed name and the button pressed, then the expected result.
// relativeName is compared in refused rows too, mode only in accepted ones.
struct NameCase
{
    const char* typed;
    Code::NewProjectName::Button button;
    const char* relativeName;
    Code::Mode mode;
    bool accepted;
};

TEST_F (ProjectTest, NewProjectNamesAreNormalisedAndUnsafeOnesRefused)
{
    using B = Code::NewProjectName::Button;
    // With the C++ button a trailing .h or .cpp is dropped, and a backslash becomes a slash. A
    // folder may hold a space or a non-ASCII letter, as in "my folder/Fuzz", but the last part,
    // which the templates use as a class name, may not. Absolute paths and paths with ".." are
    // refused.
    const NameCase cases[] = {
        { "Fuzz", B::cpp, "Fuzz", 0, true },
        { "Fuzz", B::vorla, "Fuzz", Code::ModeBit::vorla, true },
        { "Fuzz.h", B::cpp, "Fuzz", 0, true },
        { "Fuzz.cpp", B::cpp, "Fuzz", 0, true },
        { "examples\\Fuzz", B::cpp, "examples/Fuzz", 0, true },
        { "my folder/Fuzz", B::vorla, "my folder/Fuzz", Code::ModeBit::vorla, true },
        { "M\xc3\xbcsik/Fuzz", B::cpp, "M\xc3\xbcsik/Fuzz", 0, true },
        { "", B::cpp, "", 0, false },
        { "Fuzz", B::cancel, "", 0, false },
        // A dot stays in the Vorla project name, which then cannot be its PLUGIN_NAME.
        { "Fuzz.cpp", B::vorla, "Fuzz.cpp", Code::ModeBit::vorla, false },
        { "../Fuzz", B::cpp, "../Fuzz", 0, false },
        { "a/../../Fuzz", B::cpp, "a/../../Fuzz", 0, false },
        { "/tmp/Fuzz", B::cpp, "/tmp/Fuzz", 0, false },
        { "Fuzz -o x", B::cpp, "Fuzz -o x", 0, false },
        { "-fplugin=x", B::vorla, "-fplugin=x", Code::ModeBit::vorla, false },
        { "2Fuzz", B::cpp, "2Fuzz", 0, false },
        { "F\xc3\xbc"
          "zz",
          B::cpp,
          "F\xc3\xbc"
          "zz",
          0, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The rows hold UTF-8 bytes, which juce::String does not decode from a plain char pointer,
        // so they are wrapped explicitly.
        const auto result = Code::NewProjectName::from (juce::CharPointer_UTF8 (c.typed), c.button);
        EXPECT_EQ (result.relativeName, juce::String (juce::CharPointer_UTF8 (c.relativeName)));
        EXPECT_EQ (result.isValid(), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ (result.mode, c.mode);
        }
        else if (result.relativeName.isNotEmpty())
        {
            EXPECT_TRUE (result.problem.isNotEmpty());
        }
    }
}

TEST_F (ProjectTest, TheListHoldsTheProjectsOfTheBuildsTypeOnce)
{
    // The type is read from the base class, in the .k or in the .h, so the .cpp files can stay
    // empty. Class or struct, public, protected or no access word, with or without a namespace:
    // each form has to be recognised.
    write ("Fuzz.k", "class Fuzz : public Stereo::Effect {};");
    write ("Fuzz.cpp", "");
    write ("Fuzz.h", "struct Fuzz : MiniPlugin::Effect {};"); // both languages: listed once
    write ("Pad.k", "struct Pad : Synth {};");
    write ("Lead.cpp", "");
    write ("Lead.h", "class Lead : public DSP::Synth {};"); // no LeadNote files
    write ("Bass.cpp", "");
    write ("Bass.h", "class Bass : public DSP::Synth {};");
    write ("BassNote.cpp", "");
    write ("BassNote.h", "");
    write ("examples/Echo.k", "class Echo : protected Mono::Effect {};");
    write ("stk/Delay.cpp", "");
    write ("stk/Delay.h", "class Delay : public DSP::Effect {};");
    write ("VEffect.cpp", "");
    write ("VEffect.h", "class VEffect : public DSP::Effect {};");

    // Echo is already listed by its bare name; it must end up once, as examples/Echo, while Built
    // stays although it has no source here.
    juce::StringArray effects ({ "Echo", "Built" }); // built mini plugins come first
    Code::ProjectList::collect (IPlugin::Effect, src(), effects);
    // Case is ignored, which puts examples/Echo between Built and Fuzz; a case-sensitive sort
    // would put it last.
    effects.sort (true);
    EXPECT_EQ (effects, juce::StringArray ({ "Built", "examples/Echo", "Fuzz" }));

    juce::StringArray synths;
    Code::ProjectList::collect (IPlugin::Synth, src(), synths);
    synths.sort (true);
    EXPECT_EQ (synths, juce::StringArray ({ "Bass", "Pad" }));
}

TEST (BackgroundSource, AnImageIsCarriedAsQuotedBase64PiecesOf1024Bytes)
{
    juce::MemoryBlock image (3000);
    // The low byte of i * 7 runs through all 256 values, so the round trip covers each of them,
    // zero included.
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) (i * 7);

    const auto text = Code::BackgroundSource::encode (image);
    ASSERT_TRUE (text.startsWith ("#define BACKGROUND \\\n\""));
    EXPECT_FALSE (text.endsWith ("\n"));
    auto lines = juce::StringArray::fromLines (text);
    // The 3000 bytes split into 1024, 1024 and 952, one line each below the #define. 1024 bytes
    // need 342 groups of four characters, 1368 in all, the last group padded with "=="; 952 bytes
    // need 318 groups, 1272 characters. The last line has no backslash, as nothing follows it.
    ASSERT_EQ (lines.size(), 4);
    EXPECT_EQ (lines[1].length(), 1368 + 3); // quotes and the backslash
    EXPECT_EQ (lines[2].length(), 1368 + 3);
    EXPECT_EQ (lines[3].length(), 1272 + 2);
    EXPECT_TRUE (lines[1].endsWith ("==\"\\"));

    // Each piece carries its own padding, so the decoder has to cope with "==" in the middle of
    // the data.
    EXPECT_EQ (Code::BackgroundSource::decode (text), image);
    EXPECT_EQ (Code::BackgroundSource::decode ("int x;"), juce::MemoryBlock());
}
} // namespace
