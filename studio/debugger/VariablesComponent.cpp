/*
 * Turns the debugged program's stream of tagged variables into an XML tree and shows that tree as
 * a table. update reads the stream into root, prune then drops or summarises elements, and
 * getNumRows counts what is visible. Painting and double clicks go the other way, using getRow to
 * find the element behind a row number. The first character of an element's Name holds its state:
 * "+" is closed, "-" is open, and anything else is a plain row. Whatever changes the tree or these
 * marks must recount numRows and update the table afterwards.
 */
#include "studio/debugger/VariablesComponent.h"

#include "vorla/Pitch.h"

#include <cmath>
#include <cstdio>

namespace Code
{
namespace
{
    const juce::Colour vorladebug (0xfff0d080);

    constexpr const char* scopeNames[] = { "Invalid",  "Global",      "Static",      "Argument",   "Local",
                                           "Register", "RegisterSet", "ConstResult", "ThreadLocal" };

    using Tag = Debug::Variables::Type;

    /** The code of an unsigned char as the debugger prints it: 'A', '\n', '\xff' and the like. */
    int characterCode (const std::string& text)
    {
        // An opening quote is optional, so 'A' with or without its quotes gives 65. Empty text or
        // a lone quote gives 0.
        size_t i = 0;
        if (i < text.size() && (text[i] == '\'' || text[i] == '"'))
            ++i;
        if (i >= text.size())
            return 0;
        if (text[i] != '\\')
            return (unsigned char) text[i];
        if (++i >= text.size())
            return '\\';
        switch (text[i])
        {
            case 'n': return 10;
            case 'r': return 13;
            case 't': return 9;
            case 'v': return 11;
            case 'a': return 7;
            case 'b': return 8;
            case 'f': return 12;
            case '0': return 0;
            case '\\': return 92;
            case '"': return 34;
            case '\'': return 39;
            // strtoul stops at the closing quote, and the mask keeps the low byte: '\xff' gives
            // 255.
            case 'x': return (int) (std::strtoul (text.c_str() + i + 1, nullptr, 16) & 0xff);
            default: return (unsigned char) text[i];
        }
    }

    /** A pitch in semitones as its note and frequency; empty outside the notes' range. */
    juce::String pitchText (const juce::String& value)
    {
        // An empty value becomes -1, which the range check below turns into an empty result.
        const double p = value.isNotEmpty() ? value.getDoubleValue() : -1.0;
        if (p < 0 || p > 127)
            return {};
        const vorla::Pitch pitch ((float) p);
        char buffer[64];
        std::snprintf (buffer, sizeof (buffer), "%s (%.3f Hz)", pitch.text(),
                       (double) vorla::Pitch::toFrequency ((float) p));
        return buffer;
    }

    /** Text from the other process may be anything: invalid UTF-8 shows its stray bytes as '?'
        rather than sending the decoder past the end. */
    juce::String shown (const std::string& text)
    {
        if (juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
            return juce::String::fromUTF8 (text.data(), (int) text.size());
        std::string ascii (text);
        for (auto& c : ascii)
            if ((unsigned char) c >= 0x80 || c == 0)
                c = '?';
        return juce::String (ascii.data(), ascii.size());
    }

    bool readText (Debug::Variables::Iterator& it, std::string& text)
    {
        // Cleared first, so that text is empty when the next item is not text. In that case the
        // item is left unread for the caller.
        text.clear();
        return it.tag() == Tag::Text && it.get (text) > 0;
    }
} // namespace

void remove (std::string& text, const std::string& word) { Debug::remove (text, word); }

VariablesComponent::VariablesComponent()
{
    addAndMakeVisible (table);
    table.setModel (this);
    table.setHeaderHeight (16);
    table.setRowHeight (16);
    table.setColour (juce::ListBox::backgroundColourId, vorladebug.withMultipliedBrightness (0.25f));
    table.setColour (juce::ListBox::outlineColourId, vorladebug);
    table.setColour (juce::ListBox::textColourId, vorladebug);
    // paintCell takes column 1 as the name, 2 as the value and any other as the type, so the order
    // of Columns must match.
    int id = 1;
    for (const auto& c : Columns)
        table.getHeader().addColumn (c.name, id++, c.width, 50, 400, juce::TableHeaderComponent::defaultFlags);
}

VariablesComponent::~VariablesComponent() { table.setModel (nullptr); }

void VariablesComponent::resized() { table.setBounds (getLocalBounds().reduced (8)); }

void VariablesComponent::paint (juce::Graphics& g)
{
    auto area = g.getClipBounds().toFloat();
    // The size is raised to 4 before 4 is taken off, so a clip 3 pixels wide gives a width of 0
    // and not -1.
    area = { area.getX() + 2, area.getY() + 2, juce::jmax (area.getWidth(), 4.0f) - 4,
             juce::jmax (area.getHeight(), 4.0f) - 4 };
    g.setColour (vorladebug.withMultipliedBrightness (0.25f));
    g.fillRoundedRectangle (area, 4);
    g.setColour (vorladebug.withMultipliedBrightness (0.5f));
    g.drawRoundedRectangle (area, 4, 2);
}

// Rebuilds the whole tree, so rows the user opened or closed do not keep their state: new elements
// with members start closed, except "this".
void VariablesComponent::update (const Debug::Variables& stream)
{
    table.deselectAllRows();
    numRows = 0;
    root.deleteAllChildElements();

    Debug::Variables::Iterator it (stream);
    if (stream.size > 0)
    {
        while (!it.atEnd() && it.tag() != 0)
        {
            // An item that does not move the cursor would be read again without end, so the loop
            // stops there.
            const auto* before = it.cur;
            update (root, it);
            if (it.cur == before)
                break;
        }
    }
    // Pruning removes elements and takes off "+" marks, so it has to come before the count.
    prune (root);
    numRows = getNumRows (root);
    table.updateContent();
    repaint();
}

// Reads one entry. A Scope item only sets the scope for the variables after it, and any other item
// that is not text is skipped. Text starts a variable: its name, its type, then its value or a
// count followed by its members, which are read by recursion. The items Text "x", Text "int", Int
// 5 become a row with Name "x", Type "int" and Value "5".
void VariablesComponent::update (juce::XmlElement& parent, Debug::Variables::Iterator& it, int depth)
{
    if (it.atEnd())
        return;

    const auto tag = it.tag();
    if (tag == Tag::Scope)
    {
        unsigned char index = 0;
        it.get (Tag::Scope, index);
        // An index past the end of the table shows as "Invalid" instead of reading beyond it.
        scope = scopeNames[index < std::size (scopeNames) ? index : 0];
        return;
    }
    if (tag != Tag::Text)
    {
        it.skip();
        return;
    }

    auto element = std::make_unique<juce::XmlElement> ("Variable");
    element->setAttribute ("Scope", scope);

    std::string name, type;
    readText (it, name);
    readText (it, type);
    remove (name, "vorla::");
    remove (type, "vorla::");

    // A type that begins with "[" or an empty name gets no row of its own. Its members are added
    // straight to the parent, and the element made for it is discarded at the end.
    const bool transparent = (!type.empty() && type[0] == '[') || name.empty();
    if (!transparent)
    {
        element->setAttribute ("Name", shown (name));
        element->setAttribute ("Type", shown (type));
        if (name == "this")
        {
            // Keeps the class name alone: "Synth::Voice *" has the tail "Voice *", and dropping
            // its last two characters leaves "Voice".
            const auto colons = type.rfind ("::");
            const std::string tail = colons == std::string::npos ? type : type.substr (colons + 2);
            const std::string shownName =
                colons == std::string::npos ? type : tail.substr (0, tail.size() >= 2 ? tail.size() - 2 : 0);
            // The "-" makes this row start open, and the Count case below leaves such a name
            // alone. paintCell recognises the row by the value "(this)".
            element->setAttribute ("Name", "-" + shown (shownName));
            element->setAttribute ("Value", "(this)");
        }
    }

    // The wrapper's count and its member's name and type are passed over, so that the member's
    // value is read as the wrapper's; a wrapper that comes without its count (from a debug host
    // that wrote it cut short) has its value right here, and the records after it are not its.
    if (Debug::isWrapperType (type) && it.tag() == Tag::Count)
        for (int i = 0; i < 3; ++i)
            it.skip();

    if (it.atEnd())
        element->setAttribute ("Value", "???");
    else
        switch (it.tag())
        {
            case Tag::Int:
            {
                int32_t value = 0;
                if (it.get (value))
                    element->setAttribute ("Value", juce::String (value));
                break;
            }
            case Tag::Text:
            {
                std::string text;
                it.get (text);
                if (type.find ("unsigned char") != std::string::npos)
                {
                    // The character is shown by its code in decimal and hexadecimal: 'A' becomes
                    // "65 (41)".
                    char buffer[32];
                    const int c = characterCode (text);
                    std::snprintf (buffer, sizeof (buffer), "%d (%02x)", c, c);
                    element->setAttribute ("Value", buffer);
                    element->setAttribute ("Type", shown (type) + " (byte)");
                }
                else
                    element->setAttribute ("Value", shown (text));
                break;
            }
            case Tag::Count:
            {
                int32_t count = 0;
                if (!it.get (Tag::Count, count) || count < 1)
                    break;
                auto& into = transparent ? parent : *element;
                // Only a variable with at least one member gets here, so an empty one stays a
                // plain row without a triangle.
                if (!transparent && !element->getStringAttribute ("Name").startsWith ("-"))
                    element->setAttribute ("Name", "+" + element->getStringAttribute ("Name"));
                const int members = juce::jmin (count, 101);
                // The count comes from the stream and may promise more than follows. The loop
                // therefore also ends at the end of the data or when the cursor stands still, and
                // maxDepth bounds the recursion.
                for (int i = 0; i < members && !it.atEnd(); ++i)
                {
                    const auto* before = it.cur;
                    if (depth < maxDepth)
                        update (into, it, depth + 1);
                    else
                        it.skip();
                    if (it.cur == before)
                        break;
                }
                break;
            }
            default:
                it.skip();
                element->setAttribute ("Value", "???");
                break;
        }

    if (!transparent)
        parent.addChildElement (element.release());
}

// Removes unwanted variables and gives those of known types a readable value taken from their
// first member. It descends only into elements it does not summarise, so the members under a
// summarised one stay as they were read.
void VariablesComponent::prune (juce::XmlElement& parent, int depth)
{
    for (auto* element = parent.getFirstChildElement(); element != nullptr;)
    {
        // Fetched now because the element may be deleted below.
        auto* next = element->getNextElement();
        const auto name = element->getStringAttribute ("Name");
        const auto scopeName = element->getStringAttribute ("Scope");
        const auto type = element->getStringAttribute ("Type");
        // With "const " taken off, "const Pitch" is handled like "Pitch". The removal test below
        // needs the full type, since one of its prefixes contains "const".
        const auto shortType = type.startsWith ("const ") ? type.substring (6) : type;

        if (type.startsWith ("Function<float>") || type.startsWith ("Conversion") || type.startsWith ("const Control::")
            || ((scopeName == "Global" || scopeName == "Static") && name.contains ("::")))
        {
            parent.removeChildElement (element, true);
            element = next;
            continue;
        }

        auto* first = element->getFirstChildElement();
        // A summary needs an element without a value of its own whose first member has one.
        if (!element->hasAttribute ("Value") && first != nullptr && first->hasAttribute ("Value"))
        {
            const auto value = first->getStringAttribute ("Value");
            if (shortType == "signal" || shortType == "param")
            {
                // The row becomes a plain one: "+gain" loses its mark, takes over the member's
                // value, and the member is deleted. The other types keep their members and can
                // still be opened.
                element->setAttribute ("Name", name.substring (1));
                element->setAttribute ("Value", value);
                element->removeChildElement (first, true);
            }
            else if (shortType == "Pitch")
            {
                // A value outside the notes' range leaves the row without a summary.
                if (const auto text = pitchText (value); text.isNotEmpty())
                    element->setAttribute ("Value", text);
            }
            else if (shortType == "Frequency")
                element->setAttribute ("Value", value + " Hz");
            else if (shortType == "Amplitude" || shortType == "Velocity" || shortType == "constant"
                     || shortType == "SampleRate")
                element->setAttribute ("Value", value);
            else if (shortType == "dB")
                element->setAttribute ("Value", value + " dB");
            else if (shortType == "Phase")
                element->setAttribute ("Value", value + " radians");
            else if (shortType == "Version")
            {
                // Takes up to four members in order; absent ones count as 0. The masks undo the
                // sign of a byte, so -56 shows as 200. Members 2, 1, 3 and 1 give "2.1.3 (DEBUG)".
                int parts[4] = {};
                int i = 0;
                for (auto* m = first; m != nullptr && i < 4; m = m->getNextElement())
                    parts[i++] = m->getStringAttribute ("Value").getIntValue();
                char buffer[64];
                std::snprintf (buffer, sizeof (buffer), "%d.%d.%d %s", parts[0] & 0xff, parts[1] & 0xff,
                               parts[2] & 0xff, (parts[3] & 1) != 0 ? "(DEBUG)" : "");
                element->setAttribute ("Value", buffer);
            }
            else if (depth < maxDepth)
                prune (*element, depth + 1);
        }
        else if (depth < maxDepth)
            prune (*element, depth + 1);

        element = next;
    }
}

// Counts the element itself and, unless it is closed, everything visible below it. The root counts
// too, as row 0. getRow must visit the same elements, or rows and elements no longer match.
int VariablesComponent::getNumRows (const juce::XmlElement& element)
{
    int rows = 1;
    if (!element.getStringAttribute ("Name").startsWith ("+"))
        for (auto* child : element.getChildIterator())
            rows += getNumRows (*child);
    return rows;
}

// Walks the tree depth first and uses up row as it goes, one for each element visited, so callers
// pass a copy. With a root that holds A and B, row 2 drops to 1 at the root and to 0 at A, and is
// found at B. A given depth is raised by one for each level down to the element.
juce::XmlElement* VariablesComponent::getRow (juce::XmlElement& element, int& row, int* depth)
{
    const int r = row--;
    if (r == 0)
        return &element;
    // The test for 0 comes first, so a closed element can itself be found while its members are
    // passed over.
    if (r < 0 || element.getStringAttribute ("Name").startsWith ("+"))
        return nullptr;
    for (auto* child : element.getChildIterator())
    {
        if (depth != nullptr)
            ++*depth;
        if (auto* found = getRow (*child, row, depth))
            return found;
        // Takes back the step into a child that did not hold the row.
        if (depth != nullptr)
            --*depth;
    }
    return nullptr;
}

void VariablesComponent::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    if (selected)
    {
        g.setColour (vorladebug.withMultipliedBrightness (0.5f));
        g.fillRect (0, 0, width, height);
    }
}

void VariablesComponent::paintCell (juce::Graphics& g, int row, int column, int w, int h, bool)
{
    auto colour = column == 3 ? vorladebug : juce::Colours::white;
    g.setFont (font);
    int depth = 0;
    // getRow changes its argument, so it works on a copy of the row number.
    int counter = row;
    juce::String text;
    int x = 2, width = w - 4;

    if (auto* element = getRow (root, counter, &depth))
    {
        const auto scopeName = element->getStringAttribute ("Scope");
        if (scopeName == "Global" || scopeName == "Static")
            colour = juce::Colours::grey;
        else if (scopeName == "Argument")
            colour = (column == 3 ? vorladebug : juce::Colours::lightgrey).withBrightness (0.75f);

        if (column == 1)
        {
            text = element->getStringAttribute ("Name");
            if (element->getStringAttribute ("Value") == "(this)")
            {
                colour = juce::Colours::white;
                g.setFont (font.boldened());
            }
            x = depth * 10 + 2;
            // The triangle goes 10 pixels left of the text and the bar 8 further left. At depth 2
            // the text starts at 22, the triangle at 12 and the bar at 4.
            const int left = x - 10;
            if (depth > 0)
            {
                g.setColour (vorladebug.withBrightness (0.5f));
                g.fillRect (left - 8, 0, 3, h);
            }
            // Set again because the bar changed the colour, and the triangle takes that of the
            // text.
            g.setColour (colour);
            if (text.startsWith ("+") || text.startsWith ("-"))
            {
                juce::Path triangle;
                if (text.startsWith ("+"))
                    triangle.addTriangle ((float) left, 4, (float) left + 6, 8, (float) left, 12);
                else
                    triangle.addTriangle ((float) left, 6, (float) left + 8, 6, (float) left + 4, 12);
                g.fillPath (triangle);
                // The mark is state, not part of the name, so it is drawn as the triangle only.
                text = text.substring (1);
                width = w - 14;
            }
            else
                width = w - 4;
        }
        else
        {
            text = element->getStringAttribute (column == 2 ? "Value" : "Type");
            if (text.startsWith ("(") && text.endsWith (")"))
                colour = juce::Colours::grey;
        }
        g.setColour (colour);
        g.drawText (text, x, 0, width, h, juce::Justification::centredLeft, true);
    }

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (w - 1, 0, 1, h);
}

void VariablesComponent::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    int counter = row;
    auto* element = getRow (root, counter);
    if (element == nullptr)
        return;
    const auto name = element->getStringAttribute ("Name");
    // Swaps only the mark: "+osc" becomes "-osc" and back. The members stay in the tree, so those
    // below keep their own state while hidden.
    if (name.startsWith ("-"))
        element->setAttribute ("Name", "+" + name.substring (1));
    else if (name.startsWith ("+"))
        element->setAttribute ("Name", "-" + name.substring (1));
    else
        return;
    numRows = getNumRows (root);
    table.updateContent();
    repaint();
}
} // namespace Code
