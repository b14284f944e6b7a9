/*
 * Collects the mini plugins of one type below a source folder, judging *.k files by their own text
 * and *.cpp files by the header beside them. Names are the folder path below src plus the file
 * name without its ending; they are added to the caller's list, which is not emptied first.
 */
#include "studio/projects/ProjectList.h"

#include "studio/projects/LanguageTests.h"

namespace Code
{
namespace
{
    juce::String folderPrefix (const juce::File& file, const juce::File& src)
    {
        const auto parent = file.getParentDirectory().getFullPathName();
        const auto base = src.getFullPathName();
        if (!parent.startsWithIgnoreCase (base))
            return {};
        auto prefix = parent.substring (base.length());
        if (prefix.isEmpty())
            return {};
        // For a src of "/P/src", a file in "/P/src/keys" leaves "/keys", which becomes "keys/"; a
        // file directly in src has returned an empty prefix above.
        return prefix.fromFirstOccurrenceOf ("/", false, false) + "/";
    }

    bool qualifiesAsCpp (const juce::File& file, IPlugin::Type type)
    {
        const auto folder = file.getParentDirectory();
        if (folder.getFileName() == "stk")
            return false;
        const auto base = file.getFileNameWithoutExtension();
        const auto header = folder.getChildFile (base + ".h");
        if (!header.existsAsFile() || header.getFileName() == "VEffect.h" || header.getFileName() == "VSynth.h")
            return false;
        const bool synth = type == IPlugin::Synth;
        // A synth is made of four files in one folder: for "Lead.cpp" also "Lead.h",
        // "LeadNote.cpp" and "LeadNote.h".
        if (synth
            && !(folder.getChildFile (base + "Note.cpp").existsAsFile()
                 && folder.getChildFile (base + "Note.h").existsAsFile()))
            return false;
        const auto text = header.loadFileAsString().toStdString();
        return synth ? LanguageTests::isCSynth (text) : LanguageTests::isCEffect (text);
    }
} // namespace

void ProjectList::collect (IPlugin::Type type, const juce::File& src, juce::StringArray& list)
{
    if (!src.isDirectory())
        return;

    auto vorla = src.findChildFiles (juce::File::findFiles, true, "*.k");
    const auto cpp = src.findChildFiles (juce::File::findFiles, true, "*.cpp");
    // Taken before the C++ files are appended, since the loop tells the two kinds apart by index
    // alone.
    const auto vorlaCount = vorla.size();
    vorla.addArray (cpp);

    for (int i = 0; i < vorla.size(); ++i)
    {
        const auto& file = vorla.getReference (i);
        bool qualifies;
        if (i < vorlaCount)
        {
            const auto text = file.loadFileAsString().toStdString();
            qualifies = type == IPlugin::Synth ? LanguageTests::isVSynth (text) : LanguageTests::isVEffect (text);
        }
        else
            qualifies = qualifiesAsCpp (file, type);
        if (!qualifies)
            continue;

        const auto prefix = folderPrefix (file, src);
        const auto base = file.getFileNameWithoutExtension();
        // A project in a subfolder replaces a bare entry of the same name already in the list:
        // "keys/Lead" drops "Lead".
        if (prefix.isNotEmpty())
            list.removeString (base);
        // A project with both a qualifying *.k and *.cpp file is listed once.
        list.addIfNotAlreadyThere (prefix + base);
    }
}
} // namespace Code
