/*
 * Checks how a dump of variables becomes the tree and the table rows of VariablesComponent, with
 * no debugger or debug host running. A Stream appends tagged records to a Debug::Variables block,
 * a test hands the block to the view's update(), then reads the result from the XML root or,
 * through rowsOf(), as table rows. The order of the calls on a Stream is the structure: an
 * aggregate's members are the variables written after it. Values, hidden members, double clicks,
 * damaged input and the header's colours are covered.
 */
#include "studio/debugger/VariablesComponent.h"
#include "studio/editor/Editor.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
using Tag = Debug::Variables::Type;

/** Writes a frame dump the way the debug host does. */
struct Stream
{
    Stream() { memory->clear(); }

    // The comma drops what add() returns and yields the stream itself, so that calls can be
    // chained.
    Stream& scope (unsigned char index) { return memory->add (Tag::Scope, index), *this; }
    Stream& text (const std::string& t) { return memory->add (Tag::Text, t.data(), t.size()), *this; }
    Stream& variable (const std::string& name, const std::string& type, const std::string& value)
    {
        return text (name).text (type).text (value);
    }
    // Writes just the head of an aggregate. The caller appends the members, and nothing here
    // compares their number with the count, so a test can make the two disagree.
    Stream& aggregate (const std::string& name, const std::string& type, int32_t count)
    {
        text (name).text (type);
        memory->add (Tag::Count, count);
        return *this;
    }
    // The value goes in as a binary Int record, where variable() writes it as text.
    Stream& integer (const std::string& name, const std::string& type, int32_t value)
    {
        text (name).text (type);
        memory->add (Tag::Int, value);
        return *this;
    }

    std::unique_ptr<Debug::Variables> memory = std::make_unique<Debug::Variables>();
};

// Value comes before type here, while Stream's methods take the type before the value.
struct Row
{
    juce::String name, value, type;
};

/** The rows the table shows below its empty first row. */
std::vector<Row> rowsOf (Code::VariablesComponent& view)
{
    std::vector<Row> rows;
    for (int r = 1; r < view.getNumRows(); ++r)
    {
        // getRow gets a copy of the row number, so nothing it does to the counter can disturb the
        // loop.
        int counter = r;
        auto* e = Code::VariablesComponent::getRow (const_cast<juce::XmlElement&> (view.getRoot()), counter);
        if (e != nullptr)
            rows.push_back (
                { e->getStringAttribute ("Name"), e->getStringAttribute ("Value"), e->getStringAttribute ("Type") });
    }
    return rows;
}
// The 2 is the number of clicks and the false says that the mouse was not dragged. The position
// stays at zero, since the tests pass row and column to cellDoubleClicked themselves.
juce::MouseEvent doubleClick (juce::Component& on)
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             {},
             {},
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &on,
             &on,
             juce::Time(),
             {},
             juce::Time(),
             2,
             false };
}
} // namespace

TEST (VariablesTest, ValueTypesFoldIntoOneReadableRow)
{
    struct Case
    {
        const char* what;
        std::function<void (Stream&)> write;
        Row expected;
    };
    // Just the first case writes a scope; the others start with a variable at once. Pitches are
    // note numbers: 69 is 5 * 12 + 9, the A of octave 5 at 440 Hz, and 60 is 5 * 12 + 0, the C
    // nine semitones below, 440 * 2^(-9/12) = 261.626 Hz. Bytes read as decimal, then hex: 'A' is
    // 65 (41).
    const std::vector<Case> cases = {
        { "a local float",
          [] (Stream& s) { s.scope (4).variable ("gain", "float", "0.5"); },
          { "gain", "0.5", "float" } },
        { "a signal",
          [] (Stream& s) { s.aggregate ("in", "signal", 1).variable ("value", "float", "0.25"); },
          { "in", "0.25", "signal" } },
        { "a pitch at A",
          [] (Stream& s) { s.aggregate ("p", "const vorla::Pitch", 1).variable ("value", "float", "69"); },
          { "+p", "A5 (440.000 Hz)", "const Pitch" } },
        { "a pitch at C",
          [] (Stream& s) { s.aggregate ("p", "const Pitch", 1).variable ("value", "float", "60"); },
          { "+p", "C5 (261.626 Hz)", "const Pitch" } },
        { "a voice's pitch, unwrapped as it is read: its bare number",
          [] (Stream& s) { s.aggregate ("pitch", "vorla::Pitch", 1).variable ("value", "float", "80"); },
          { "pitch", "80", "Pitch" } },
        { "a pitch out of the notes' range stays a number",
          [] (Stream& s) { s.aggregate ("pitch", "Pitch", 1).variable ("value", "float", "-3"); },
          { "pitch", "-3", "Pitch" } },
        { "a frequency, unwrapped as it is read",
          [] (Stream& s) { s.aggregate ("f", "Frequency", 1).variable ("hz", "float", "440"); },
          { "f", "440", "Frequency" } },
        { "a pitch written without its count, then another variable",
          [] (Stream& s) { s.variable ("p", "Pitch", "64").variable ("after", "int", "7"); },
          { "p", "64", "Pitch" } },
        { "a const frequency, folded",
          [] (Stream& s) { s.aggregate ("f", "const Frequency", 1).variable ("hz", "float", "440"); },
          { "+f", "440 Hz", "const Frequency" } },
        { "this", [] (Stream& s) { s.aggregate ("this", "Foo::Bar *", 0); }, { "-Bar", "(this)", "Foo::Bar *" } },
        { "a byte",
          [] (Stream& s) { s.variable ("b", "unsigned char", "'A'"); },
          { "b", "65 (41)", "unsigned char (byte)" } },
        { "an escaped byte",
          [] (Stream& s) { s.variable ("b", "unsigned char", "'\\xff'"); },
          { "b", "255 (ff)", "unsigned char (byte)" } },
        { "an integer", [] (Stream& s) { s.integer ("n", "int", -12); }, { "n", "-12", "int" } },
        { "a version",
          [] (Stream& s)
          {
              s.aggregate ("v", "Version", 4).integer ("a", "int", 257).integer ("b", "int", 2).integer ("c", "int", 3);
              s.integer ("d", "int", 1);
          },
          { "+v", "1.2.3 (DEBUG)", "Version" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Stream s;
        c.write (s);
        // A new view for each case, so that no rows or open state carry over from the one before.
        Code::VariablesComponent view;
        view.update (*s.memory);
        const auto rows = rowsOf (view);
        // Without a row, rows[0] below would read past the end of the vector. A failure here ends
        // the whole test, so later cases do not run.
        ASSERT_FALSE (rows.empty());
        // Further rows, such as "after" behind the pitch without a count, are not compared.
        EXPECT_EQ (rows[0].name, c.expected.name);
        EXPECT_EQ (rows[0].value, c.expected.value);
        EXPECT_EQ (rows[0].type, c.expected.type);
    }
}

TEST (VariablesTest, AggregatesAreCappedHiddenAndOpenOnADoubleClick)
{
    Stream s;
    s.scope (1).variable ("Library::global", "int", "1");
    // The count says 150 but the loop writes 101 members, [0] to [100]. A reader that trusted the
    // count would swallow "empty" and "object" as members of "voices".
    s.scope (4).aggregate ("voices", "Voice[150]", 150);
    // The debug host writes no more members than the view reads, whatever the count says.
    for (int i = 0; i < 101; ++i)
        s.variable ("[" + std::to_string (i) + "]", "float", "0");
    s.aggregate ("empty", "Thing", 0);
    // The hidden function still uses up one of the two announced members, so "kept" is read as the
    // second and is the one child left.
    s.aggregate ("object", "Thing", 2).variable ("f", "Function<float>", "x").variable ("kept", "int", "3");

    Code::VariablesComponent view;
    view.update (*s.memory);
    const auto& root = view.getRoot();
    ASSERT_EQ (root.getNumChildElements(), 3) << "the global named with :: is hidden";
    EXPECT_EQ (root.getChildElement (0)->getNumChildElements(), 101);
    EXPECT_EQ (root.getChildElement (1)->getNumChildElements(), 0);
    EXPECT_EQ (root.getChildElement (2)->getNumChildElements(), 1) << "functions are hidden";

    // Closed rows: the empty first row and one per variable.
    EXPECT_EQ (view.getNumRows(), 4);
    // Row 0 is the empty one, so row 1 is "voices". Opening it adds its 101 members, 4 + 101 = 105
    // rows, and the second double click closes it again.
    view.cellDoubleClicked (1, 1, doubleClick (view));
    EXPECT_EQ (view.getNumRows(), 4 + 101);
    view.cellDoubleClicked (1, 1, doubleClick (view));
    EXPECT_EQ (view.getNumRows(), 4);
}

TEST (VariablesTest, TruncatedRandomAndDeeplyNestedStreamsAreReadSafely)
{
    Stream good;
    good.scope (4).variable ("gain", "float", "0.5").aggregate ("p", "Pitch", 1).variable ("v", "float", "69");
    // Announces three members but writes two, so the next scope record arrives where the third
    // member is due.
    good.aggregate ("o", "Thing", 3).variable ("a", "int", "1").variable ("b", "unsigned char", "'\\n'");
    good.scope (200).variable ("c", "float", "2");
    const auto used = (size_t) good.memory->size;

    Code::VariablesComponent view;
    auto scratch = std::make_unique<Debug::Variables>();
    // Tries every length from an empty dump to the whole one, so the cut falls inside each record
    // too. Nothing is compared: the check is that update() returns.
    for (size_t cut = 0; cut <= used; ++cut)
    {
        std::memcpy (scratch->buffer, good.memory->buffer, used);
        scratch->size = cut;
        view.update (*scratch);
    }

    // The fixed seed gives the same bytes in each run, so a failing pass can be repeated.
    std::mt19937 random (7);
    for (int pass = 0; pass < 2000; ++pass)
    {
        const size_t n = random() % 512;
        for (size_t i = 0; i < n; ++i)
            scratch->buffer[i] = (unsigned char) random();
        // Bias towards known tags, so that the reader goes deep.
        for (size_t i = 0; i < n; i += 3)
            scratch->buffer[i] = "SCi@fdb"[random() % 7];
        // About half the passes claim the largest possible size, far more than the buffer holds,
        // so the reader has to keep to the buffer's own end. Past n it then meets bytes left by
        // earlier passes.
        scratch->size = random() % 2 == 0 ? n : std::numeric_limits<uint64_t>::max();
        view.update (*scratch);
    }

    // Aggregates nested far deeper than anyone writes are read to a bounded depth.
    Stream deep;
    for (int i = 0; i < 10000; ++i)
        deep.aggregate ("a", "Thing", 1);
    deep.variable ("x", "int", "1");
    view.update (*deep.memory);
    int depth = 0;
    // Follows first children in a loop, so measuring the depth needs no recursion. An element
    // directly below the root counts as 1.
    for (auto* e = view.getRoot().getFirstChildElement(); e != nullptr; e = e->getFirstChildElement())
        ++depth;
    EXPECT_LE (depth, Code::VariablesComponent::maxDepth + 1);
}

TEST (VariablesTest, TheHeaderNamesItsColumnsInTheDebugColourOnTheDarkView)
{
    Stream s;
    s.scope (1).variable ("gain", "float", "0.5");
    Code::Editor::LookAndFeel look;
    Code::VariablesComponent view;
    view.setLookAndFeel (&look);
    // The width of 375 less the margin of 8 on both sides gives the 359 pixels of the snapshot
    // below.
    view.setSize (375, 120);
    view.update (*s.memory);

    // The header is the table's top 16 rows of pixels, inside the view's 8-pixel margin. Its
    // names ("Name", "Value", "Type") are the only text there: drawn in the debug colour they
    // stand out of the dark fill; in black they would all but vanish into it.
    const auto shot = view.createComponentSnapshot ({ 8, 8, 359, 16 });
    const juce::Colour debug (0xfff0d080);
    int named = 0, dark = 0;
    // The bottom row of the snapshot is left out, so 15 of its 16 rows are counted.
    for (int y = 0; y < shot.getHeight() - 1; ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
        {
            const auto p = shot.getPixelAt (x, y);
            // Each channel may be off by up to 39, which lets in the blended edges of letters: red
            // from 201, green 169 to 247, blue 89 to 167.
            named += std::abs (p.getRed() - debug.getRed()) < 40 && std::abs (p.getGreen() - debug.getGreen()) < 40
                             && std::abs (p.getBlue() - debug.getBlue()) < 40
                         ? 1
                         : 0;
            // Brightness is the strongest channel, so a pixel counts as dark when none is above 25
            // of 255. The header's own fill has to be lighter than that for the limit of 10 to
            // hold.
            dark += p.getBrightness() < 0.1f ? 1 : 0;
        }
    EXPECT_GT (named, 40);
    EXPECT_LT (dark, 10);
    // Detached while both objects still exist, as JUCE wants no component to be using a
    // LookAndFeel that is destroyed.
    view.setLookAndFeel (nullptr);
}
