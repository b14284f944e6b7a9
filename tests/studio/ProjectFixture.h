#pragma once

#include <cstdlib>

#include "platform/PluginBundle.h"
#include "studio/projects/ProjectFolder.h"
#include "tests/studio/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace juce
{
inline void PrintTo (const String& s, std::ostream* os) { *os << '"' << s << '"'; }
inline void PrintTo (const StringArray& a, std::ostream* os) { *os << "[" << a.joinIntoString (" | ") << "]"; }
} // namespace juce

/** A Documents folder without projects, a plug-ins folder of its own and a Resources folder
    holding the project templates (and, when a test writes one, a starter archive). */
class ProjectFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // A home of the test's own, so that tests run side by side never share a project folder.
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        ::setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        root().deleteRecursively();
        resources().createDirectory();
        PluginBundle::useBundleAt (bundle());
        writeTemplate ("MyEffect.cpp", "#include \"MyEffect.h\"\n// MyEffect body\n");
        writeTemplate ("MyEffect.h", "struct MyEffect : public MiniPlugin::Effect {};\n");
        writeTemplate ("MyEffect.k", "class MyEffect : public Stereo::Effect {};\n");
        writeTemplate ("MySynth.k", "class MySynth : public Synth {};\n");
        writeTemplate ("MySynth.cpp", "#include \"MySynth.h\"\n");
        writeTemplate ("MySynth.h", "struct MySynth : public MiniPlugin::Synth {};\n");
        writeTemplate ("MySynthNote.cpp", "// MySynthNote\n");
        writeTemplate ("MySynthNote.h", "struct MySynthNote {};\n");
    }

    void TearDown() override
    {
        PluginBundle::useBundleAt ({});
        root().deleteRecursively();
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    }

    static juce::File root()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");
    }
    static juce::File src() { return root().getChildFile ("src"); }

    void writeTemplate (const juce::String& name, const juce::String& text)
    {
        resources().getChildFile (name).replaceWithText (text, false, false, "\n");
    }

    /** Puts a starter archive with these entries (path, text) into the Resources folder. */
    void writeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries)
    {
        juce::ZipFile::Builder builder;
        for (auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, path,
                              juce::Time::getCurrentTime());
        juce::FileOutputStream out (resources().getChildFile ("vorla_mac.zip"));
        out.setPosition (0);
        out.truncate();
        builder.writeToStream (out, nullptr);
    }

    static void write (const juce::String& relative, const juce::String& text)
    {
        auto f = src().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text, false, false, "\n");
    }

    /** A bundle of our own in the plug-ins folder, where built mini plugins are installed. */
    juce::File bundle() const { return plugins.getFile().getChildFile ("Test.vst3"); }
    juce::File resources() const { return bundle().getChildFile ("Contents/Resources"); }

    TemporaryFolder home{ "home" };
    juce::String previousHome;
    TemporaryFolder plugins{ "plugins" };
};
