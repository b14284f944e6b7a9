#pragma once

#include "engine/debug/DebugMemory.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Code
{
/** Removes every occurrence of a non-empty word from the text. */
void remove (std::string& text, const std::string& word);

/** The paused program's variables as a three-column table (Name, Value, Type), built from the
    debug host's frame dump. Library internals are hidden and the library's small value types fold
    into one readable row; aggregates open and close on a double click. Message thread only. */
class VariablesComponent : public juce::Component, public juce::TableListBoxModel
{
public:
    struct Column
    {
        const char* name;
        int width;
    };
    static constexpr Column Columns[] = { { "Name", 100 }, { "Value", 75 }, { "Type", 200 } };

    /** Aggregates nest no deeper than this in the view; the stream comes from user code. */
    static constexpr int maxDepth = 64;

    VariablesComponent();
    ~VariablesComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    int getNumRows() override { return numRows; }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    void cellDoubleClicked (int row, int column, const juce::MouseEvent&) override;

    /** Rebuilds the tree and the table from a frame dump. */
    void update (const Debug::Variables& stream);

    /** Reads one item of the stream into the parent. */
    void update (juce::XmlElement& parent, Debug::Variables::Iterator& it, int depth = 0);

    /** Tidies the list of the parent's children and, recursively, the lists below it. */
    static void prune (juce::XmlElement& parent, int depth = 0);

    /** The element's own row plus, when it is open, the rows of its children. */
    static int getNumRows (const juce::XmlElement& element);

    /** The element on that row counting from this one, with its depth; null when none. */
    static juce::XmlElement* getRow (juce::XmlElement& element, int& row, int* depth = nullptr);

    const juce::XmlElement& getRoot() const noexcept { return root; }

private:
    juce::TableListBox table;
    juce::XmlElement root{ "Variables" };
    juce::Font font;
    int numRows = 0;
    juce::String scope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VariablesComponent)
};
} // namespace Code
