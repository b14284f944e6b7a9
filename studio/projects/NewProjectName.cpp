/*
 * Turns the typed text and the button into a project name: the button's ending is attached,
 * backslashes become slashes, the ending sets the mode and is cut off again, and the rest is
 * checked. A refused name still fills relativeName, so callers need isValid or problem to tell.
 */
#include "studio/projects/NewProjectName.h"

namespace Code
{
namespace
{
    juce::String withEnding (const juce::String& text, const juce::String& ending)
    {
        // Cuts an ending that was typed already, so "Lead.k" does not become "Lead.k.k".
        const int at = text.lastIndexOf (ending);
        return (at >= 0 ? text.substring (0, at) : text) + ending;
    }

    juce::String cutBeforeLast (const juce::String& text, const juce::String& ending)
    {
        const int at = text.lastIndexOfIgnoreCase (ending);
        return at >= 0 ? text.substring (0, at) : text;
    }

    // The short name becomes the compiler's PLUGIN_NAME and the stem of every file name, so it
    // has to be a C++ identifier; folders stay below "src".
    juce::String whyRefused (const juce::String& name)
    {
        const auto parts = juce::StringArray::fromTokens (name, "/", "");
        // Typing just ".k" leaves an empty name and no parts; StringArray then answers the index
        // -1 with an empty string, and the name is refused below.
        const auto shortName = parts[parts.size() - 1];
        if (shortName.isEmpty())
            return "The project needs a name.";
        // isLetter alone would let accented letters through; containsOnly holds the short name to
        // ASCII. "2Osc" is refused, "_2Osc" passes.
        if (!(juce::CharacterFunctions::isLetter (shortName[0]) || shortName[0] == '_')
            || !shortName.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"))
            return "A project name may use only letters, digits and '_', and must not begin with a digit.";
        for (int i = 0; i < parts.size() - 1; ++i)
        {
            const auto& folder = parts[i];
            // Letters beyond ASCII are welcome in folder names: they only ever reach the
            // compiler inside a single argument.
            bool plain = true;
            for (auto p = folder.getCharPointer(); !p.isEmpty(); ++p)
            {
                const auto c = *p;
                plain =
                    plain
                    && (c >= 0xa0 || juce::CharacterFunctions::isLetterOrDigit (c) || c == ' ' || c == '-' || c == '_');
            }
            // The dot is not an accepted character, so ".." fails here, and a leading or doubled
            // slash fails as an empty folder.
            if (folder.isEmpty() || folder.startsWithChar ('-') || !plain)
                return "A folder name may use only letters, digits, spaces, '-' and '_'.";
        }
        return {};
    }
} // namespace

NewProjectName NewProjectName::from (const juce::String& typed, Button button)
{
    NewProjectName result;
    if (typed.isEmpty() || button == Button::cancel)
        return result;

    auto name = withEnding (typed, button == Button::cpp ? ".cpp" : ".k").replace ("\\", "/");

    if (name.endsWith (".k"))
    {
        result.mode = ModeBit::vorla;
        name = cutBeforeLast (name, ".k");
    }
    else if (name.endsWith (".cpp") || name.endsWith (".h"))
    {
        result.mode = 0;
        // Both endings may be there: "Foo.h" with the C++ button becomes "Foo.h.cpp", then
        // "Foo.h", then "Foo".
        name = cutBeforeLast (name, ".cpp");
        name = cutBeforeLast (name, ".h");
    }

    result.relativeName = name;
    result.problem = whyRefused (name);
    return result;
}
} // namespace Code
