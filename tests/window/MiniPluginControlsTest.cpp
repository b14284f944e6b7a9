/*
 * Checks that a table of control records turns into widgets with the expected places, ranges,
 * texts and notifications. Table fills the raw records, and Controls holds a window, a Recorder
 * and the MiniPluginControls under test. A test calls rebuild() to make the widgets and, where
 * bounds matter, place() to lay them out; afterwards it finds each one by its record's index. User
 * changes and mirror() end in the Recorder as lines of text, in the order they were sent, and
 * take() hands these over for comparison.
 */
#include "window/controls/MiniPluginControls.h"
#include "tests/framework-extensions/Wait.h"
#include "window/widgets/Wheel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
/** Records what the controls pass on, as the processor would receive it. */
struct Recorder : ControlTarget
{
    explicit Recorder (bool synthBuild)
        : synth (synthBuild)
    {
    }

    bool isSynth() const override { return synth; }
    void setParameterNotifyingHost (int i, float v) override
    {
        // The text keeps the target, index and value, so one string comparison checks the order of
        // the calls as well as their content.
        calls.add ("host " + juce::String (i) + " " + juce::String (v));
    }
    void onParameter (int i, float v) override { calls.add ("plugin " + juce::String (i) + " " + juce::String (v)); }
    void onPitchWheel (int v) override { calls.add ("pitch " + juce::String (v)); }
    void onControlChange (int c, int v) override { calls.add ("cc " + juce::String (c) + " " + juce::String (v)); }
    float getParameterValue (int i) override { return values[i]; }
    void checkFocus() override { ++focusChecks; }

    // Returns the calls since the last take() and forgets them, so each expectation covers only
    // the step before it. An empty string means that nothing was sent. The focus count is not
    // reset.
    juce::String take()
    {
        auto text = calls.joinIntoString (", ");
        calls.clear();
        return text;
    }

    bool synth;
    juce::StringArray calls;
    // Stands for the values the processor holds. Tests write here and then call mirror(), which
    // reads them through getParameterValue().
    float values[MiniPlugin::maxControls] = {};
    int focusChecks = 0;
};

/** A control table as a mini plugin lays it out, built up record by record. */
struct Table
{
    Table()
        : table (std::make_unique<MiniPlugin::Parameters>())
    {
        std::memset (table.get(), 0, sizeof (*table));
    }

    // Appends a record and returns it in place, so that a caller can go on to set its options or
    // overwrite its name. The reference stays good for the table's lifetime because the records
    // never move. Bounds left at -1 in all four fields ask for automatic placement.
    MiniPlugin::Control& add (const char* name, int type, float min = 0, float max = 1, float initial = 0,
                              MiniPlugin::Bounds b = { -1, -1, -1, -1 })
    {
        auto& c = table->controls[table->count++];
        // Pads a short name with zeros, but a name that fills the field gets no end byte.
        std::strncpy (c.name, name, sizeof (c.name));
        c.type = type;
        c.min = min;
        c.max = max;
        c.initial = initial;
        c.x = b.x;
        c.y = b.y;
        c.width = b.width;
        c.height = b.height;
        return c;
    }

    std::unique_ptr<MiniPlugin::Parameters> table;
};

// The window and the target are declared before the controls because the controls are constructed
// with both; members are built in this order and destroyed in reverse, so both outlive the
// controls.
struct Controls
{
    explicit Controls (bool synth = true)
        : target (synth)
        , controls (window, target)
    {
    }

    // The index must belong to a record whose widget is a slider, which covers dials, wheels and
    // meters too. For another kind the cast gives null and there is nothing to refer to. The two
    // accessors below work alike.
    juce::Slider& slider (int j) { return *dynamic_cast<juce::Slider*> (controls.component (j)); }
    juce::Button& button (int j) { return *dynamic_cast<juce::Button*> (controls.component (j)); }
    juce::ComboBox& box (int j) { return *dynamic_cast<juce::ComboBox*> (controls.component (j)); }

    juce::Component window;
    Recorder target;
    MiniPluginControls controls;
};

TEST (MiniPluginControls, AutomaticGridAndRecordBounds)
{
    Table t;
    for (int i = 0; i < 20; ++i)
        t.add ("Dial", MiniPlugin::Dial);

    Controls c;
    c.controls.rebuild (*t.table);
    EXPECT_EQ (c.controls.place(), 470) << "the last row reaches 3 x 120 + 30 + 80";
    // With five dials to a row, index 6 is the second dial of the second row: y is 1 x 120 + 30 =
    // 150. The label starts 20 higher, and both are centred on x = 125.
    EXPECT_EQ (c.controls.component (6)->getBounds(), juce::Rectangle<int> (100, 150, 50, 80));
    EXPECT_EQ (c.controls.label (6)->getBounds(), juce::Rectangle<int> (80, 130, 90, 20));
    EXPECT_TRUE (c.controls.label (6)->isVisible());
    EXPECT_EQ (c.controls.label (6)->getText(), "Dial");

    Table mixed;
    mixed.add ("Go", MiniPlugin::Button);
    mixed.add ("Mode", MiniPlugin::Menu);
    mixed.add ("Here", MiniPlugin::Slider, 0, 1, 0, { 200, 300, 120, 30 });
    // Only the position is -1 here. A record with a size of its own is not placed automatically,
    // so the meter really ends up at (-1, -1).
    mixed.add ("Sized", MiniPlugin::Meter, 0, 1, 0, { -1, -1, 40, 70 });
    mixed.add ("Odd", 9);
    mixed.add ("After", MiniPlugin::Dial, 0, 1, 0, { 0, 900, 50, 80 });

    c.controls.rebuild (*mixed.table);
    // The record of unknown type 9 still counts and keeps its index, with a null component, so
    // later indices continue to match the table.
    EXPECT_EQ (c.controls.size(), 6);
    EXPECT_EQ (c.controls.component (4), nullptr);
    c.controls.place();
    EXPECT_EQ (c.controls.component (0)->getBounds(), juce::Rectangle<int> (20, 10, 60, 20));
    EXPECT_EQ (c.controls.component (1)->getBounds(), juce::Rectangle<int> (95, 30, 60, 20));
    EXPECT_EQ (c.controls.component (2)->getBounds(), juce::Rectangle<int> (200, 300, 120, 30));
    EXPECT_EQ (c.controls.component (3)->getBounds(), juce::Rectangle<int> (-1, -1, 40, 70));
    EXPECT_FALSE (c.controls.label (0)->isVisible()) << "a button carries its own name";
    EXPECT_FALSE (c.controls.label (4)->isVisible());

    // A wide slider is a horizontal bar, the auto-placed one a vertical bar.
    EXPECT_EQ (c.slider (2).getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_FALSE (c.controls.component (3)->isEnabled()) << "the user cannot move a meter";

    // The pass ends at the record without a component, so the one after it is never placed, but the
    // bottom extent still counts every component.
    EXPECT_EQ (c.controls.component (5)->getY(), 0);
    // Record 2 ends at 300 + 30 = 330. Record 5 would have given 900 + 80 = 980 had its bounds
    // been applied.
    EXPECT_EQ (c.controls.bottomExtent(), 330);

    // The temporary table is gone after this statement, so the calls below must work without it.
    c.controls.rebuild (*Table().table);
    EXPECT_EQ (c.controls.size(), 0);
    // An empty table still yields a height of 260, not 0.
    EXPECT_EQ (c.controls.place(), 260);
    EXPECT_EQ (c.window.getNumChildComponents(), 0);
}

TEST (MiniPluginControls, AValueOfAWideRangeFitsItsBox)
{
    struct Case
    {
        float min, max;
        double value;
        const char* text;
    };
    // Wider ranges show fewer decimals: three for spans of 1 and 2, two for 10, one for 200, and
    // none for 9900 and 19980.
    const Case cases[] = {
        { 0, 1, 0.3, "0.300" },      { -1, 1, -0.25, "-0.250" },   { 0, 10, 2.5, "2.50" },
        { 20, 20000, 1000, "1000" }, { 100, 10000, 440.5, "440" }, { -100, 100, 12.26, "12.3" },
    };
    Table t;
    for (auto& k : cases)
        t.add ("Dial", MiniPlugin::Dial, k.min, k.max, k.min);
    Controls c;
    c.controls.rebuild (*t.table);
    c.controls.place();
    for (int j = 0; j < (int) std::size (cases); ++j)
    {
        auto& slider = c.slider (j);
        const auto text = slider.getTextFromValue (cases[j].value);
        EXPECT_EQ (text, cases[j].text) << cases[j].max;
        const juce::Font font (15.0f); // the framework's label font
        // An automatically placed dial is 50 wide; 4 are taken off as margin, which leaves 46 for
        // the text.
        EXPECT_LE (font.getStringWidthFloat (text), 50.0f - 4.0f) << text;
    }
}

TEST (MiniPluginControls, UserChangesReachTheHostAndTheMiniPlugin)
{
    Table t;
    t.add ("Cutoff", MiniPlugin::Dial, 20, 20000, 440);
    t.add ("Bend", MiniPlugin::Wheel, 0, 16383, 8192);
    t.add ("Mod", MiniPlugin::Wheel, 0, 127, 0);
    t.add ("Wave", MiniPlugin::Menu).optionCount = 3;
    std::strcpy (t.table->controls[3].options[0], "Sine");
    std::strcpy (t.table->controls[3].options[1], "Saw");
    std::strcpy (t.table->controls[3].options[2], "Square");
    t.add ("Hold", MiniPlugin::Toggle);
    t.add ("Hit", MiniPlugin::Button);

    // The same changes are made in both builds. Only the synth build adds pitch, control change
    // and focus calls.
    for (bool synth : { true, false })
    {
        Controls c (synth);
        c.controls.rebuild (*t.table);

        c.slider (0).setValue (1000.0, juce::sendNotificationSync);
        EXPECT_EQ (c.target.take(), "host 0 1000, plugin 0 1000");

        c.slider (1).setValue (10000.0, juce::sendNotificationSync);
        // The pitch message goes out ahead of the host and plugin calls.
        EXPECT_EQ (c.target.take(),
                   synth ? "pitch 10000, host 1 10000, plugin 1 10000" : "host 1 10000, plugin 1 10000");

        c.slider (2).setValue (64.5, juce::sendNotificationSync);
        // The control change carries a whole number, so 64.5 is sent as 64, while host and plugin
        // receive the full 64.5.
        EXPECT_EQ (c.target.take(), synth ? "cc 1 64, host 2 64.5, plugin 2 64.5" : "host 2 64.5, plugin 2 64.5");
        // Counts one check for each of the three slider changes so far, since take() leaves this
        // number alone.
        EXPECT_EQ (c.target.focusChecks, synth ? 3 : 0);

        EXPECT_EQ (c.box (3).getNumItems(), 3);
        // Item ids start at 1 because a combo box uses 0 for no selection, so id 3 is sent as
        // value 2.
        c.box (3).setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (c.target.take(), "host 3 2, plugin 3 2");

        c.button (4).setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (c.target.take(), "host 4 1, plugin 4 1");

        // A momentary button tells only the mini plugin, 1 when pressed and 0 when let go; how it
        // looks (the pointer over it, the timer's reset) sends nothing. Return on it is a press
        // let go at once. (The pointer's press and release: the window's desktop tests.)
        c.button (5).setState (juce::Button::buttonOver);
        c.button (5).setState (juce::Button::buttonDown);
        c.button (5).setState (juce::Button::buttonOver);
        EXPECT_EQ (c.target.take(), "");
        c.button (5).triggerClick(); // what Return on it does
        // triggerClick() posts a message instead of clicking at once, so both calls have to be
        // waited for.
        EXPECT_TRUE (waitUntil ([&] { return c.target.calls.size() >= 2; }));
        EXPECT_EQ (c.target.take(), "plugin 5 1, plugin 5 0");
    }
}

TEST (MiniPluginControls, WheelSpringsBackOnlyFromANonZeroRest)
{
    Table t;
    t.add ("Bend", MiniPlugin::Wheel, 0, 16383, 8192);
    t.add ("Mod", MiniPlugin::Wheel, 0, 127, 0);
    Controls c;
    c.controls.rebuild (*t.table);

    auto& bend = dynamic_cast<Wheel&> (c.slider (0));
    auto& mod = dynamic_cast<Wheel&> (c.slider (1));
    // The rest position comes from the record's initial value.
    EXPECT_EQ (bend.restValue, 8192.0f);
    EXPECT_EQ (bend.getTextBoxPosition(), juce::Slider::NoTextBox);

    // Both wheels are moved off their rest without a notification, so whatever is recorded later
    // comes from the spring.
    bend.setValue (100.0, juce::dontSendNotification);
    mod.setValue (100.0, juce::dontSendNotification);
    bend.stoppedDragging();
    mod.stoppedDragging();

    // A timer tick between the release and its notification still shows the dragged value that the
    // processor holds; it must not take the spring back away.
    c.target.values[0] = c.target.values[1] = 100.0f;
    c.controls.mirror();

    // The spring's notification arrives through the message loop. The wait ends at the first
    // recorded call, or after about 2000 x 5 ms = 10 s.
    for (int i = 0; i < 2000 && c.target.calls.isEmpty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    // The exact text also shows that the second wheel, whose rest is 0, sent nothing.
    EXPECT_EQ (c.target.take(), "pitch 8192, host 0 8192, plugin 0 8192");
    EXPECT_EQ (mod.getValue(), 100.0);
}

TEST (MiniPluginControls, MirroringShowsProcessorValuesQuietlyButPassesTogglesOn)
{
    Table t;
    t.add ("Level", MiniPlugin::Slider, 0, 10);
    t.add ("Mode", MiniPlugin::Menu).optionCount = 2;
    std::strcpy (t.table->controls[1].options[0], "A");
    std::strcpy (t.table->controls[1].options[1], "B");
    t.add ("Hold", MiniPlugin::Toggle);
    t.add ("Hit", MiniPlugin::Button);
    t.add ("Out", MiniPlugin::Meter, 0, 1);

    Controls c;
    c.controls.rebuild (*t.table);
    c.slider (0).setValue (3.0, juce::dontSendNotification);
    c.button (3).setState (juce::Button::buttonDown);
    // Drops anything recorded during the setup, so the check after mirror() sees only its own
    // calls.
    c.target.take();

    c.target.values[0] = std::numeric_limits<float>::quiet_NaN();
    c.target.values[1] = 1.0f;
    c.target.values[2] = 1.0f;
    c.target.values[4] = 0.25f;
    c.controls.mirror();

    EXPECT_EQ (c.slider (0).getValue(), 3.0) << "a value that is not a number changes nothing";
    // Value 1 selects id 2, the reverse of the step from id to value when the user chooses.
    EXPECT_EQ (c.box (1).getSelectedId(), 2);
    EXPECT_TRUE (c.button (2).getToggleState());
    // Mirroring also lets a pressed momentary button go back to normal, without a call to the
    // plugin.
    EXPECT_EQ (c.button (3).getState(), juce::Button::buttonNormal);
    EXPECT_EQ (c.slider (4).getValue(), 0.25);
    EXPECT_EQ (c.target.take(), "host 2 1, plugin 2 1") << "only the toggle passes its value on";

    c.controls.mirror();
    EXPECT_EQ (c.target.take(), "") << "an unchanged toggle stays quiet";
}

TEST (MiniPluginControls, HostileRecordsGiveSaneControls)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    Table t;
    t.add ("Empty", MiniPlugin::Dial, 5, 5, 5);
    t.add ("Reversed", MiniPlugin::Slider, 10, -10, 0);
    t.add ("NaN", MiniPlugin::Dial, nan, nan, nan);
    t.add ("Infinite", MiniPlugin::Wheel, -inf, inf, 8192);
    t.add ("Huge", MiniPlugin::Dial, 1e30f, nan, 0);
    t.add ("Many", MiniPlugin::Menu).optionCount = 1 << 30;
    t.add ("Negative", MiniPlugin::Menu).optionCount = -7;
    auto& blanks = t.add ("Blanks", MiniPlugin::Menu);
    blanks.optionCount = 3;
    std::strcpy (blanks.options[0], "On");
    // Fills the whole field, so reading must stop at the field's length and not look for an end
    // byte.
    std::memset (blanks.options[2], 'x', sizeof (blanks.options[2])); // no end byte
    auto& bad = t.add ("", MiniPlugin::Dial);
    // Byte e9 announces a longer sequence that "n" does not continue, and the final c3 has nothing
    // after it. Each becomes one replacement character, while the valid four-byte character
    // between them survives.
    std::memcpy (bad.name, "G\xe9nial \xf0\x9f\x8e\xb9 \xc3", 13);
    std::memset (t.add ("", MiniPlugin::Toggle).name, 'n', MiniPlugin::nameLength);
    // The bottom edge, y + 80, lies beyond the largest int, so the extent cannot be a plain int
    // sum.
    t.add ("Far", MiniPlugin::Dial, 0, 1, 0, { 0, std::numeric_limits<int>::max() - 5, 50, 80 });

    Controls c;
    c.controls.rebuild (*t.table);
    c.controls.place();

    // These are the records shown as sliders; 5 to 7 are menus and 9 is a toggle.
    for (int j : { 0, 1, 2, 3, 4, 8, 10 })
    {
        auto& s = c.slider (j);
        EXPECT_TRUE (std::isfinite (s.getMinimum()) && std::isfinite (s.getMaximum())) << j;
        EXPECT_LT (s.getMinimum(), s.getMaximum()) << j;
        s.setValue (s.getMaximum(), juce::sendNotificationSync);
        EXPECT_TRUE (std::isfinite (s.getValue())) << j;
    }
    // Reversed limits are swapped, so 10 to -10 becomes -10 to 10.
    EXPECT_EQ (c.slider (1).getMinimum(), -10.0);
    EXPECT_EQ (c.slider (1).getMaximum(), 10.0);
    EXPECT_EQ (c.slider (0).getMinimum(), 5.0);

    EXPECT_EQ (c.box (5).getNumItems(), MiniPlugin::maxOptions);
    EXPECT_EQ (c.box (6).getNumItems(), 0);
    EXPECT_EQ (c.box (7).getNumItems(), 3) << "an empty option keeps its place";
    // A blank option shows its one-based position in brackets. Dropping it would shift later
    // options to the wrong value.
    EXPECT_EQ (c.box (7).getItemText (1), "(2)");
    EXPECT_EQ (c.box (7).getItemText (2), juce::String::repeatedString ("x", MiniPlugin::optionLength));

    EXPECT_EQ (c.controls.label (8)->getText(),
               juce::String::fromUTF8 ("G\xef\xbf\xbdnial \xf0\x9f\x8e\xb9 \xef\xbf\xbd"));
    EXPECT_EQ (c.button (9).getButtonText(), juce::String::repeatedString ("n", MiniPlugin::nameLength));
    EXPECT_GT (c.controls.bottomExtent(), 260);

    Table overfull;
    // The count is limited to the records the table has room for, and a negative count is treated
    // as none.
    overfull.table->count = 100000;
    c.controls.rebuild (*overfull.table);
    EXPECT_EQ (c.controls.size(), MiniPlugin::maxControls);
    overfull.table->count = -3;
    c.controls.rebuild (*overfull.table);
    EXPECT_EQ (c.controls.size(), 0);
}

TEST (ControlSpec, TextFieldsDecodeOnlyValidUtf8)
{
    struct Case
    {
        const char* bytes;
        const char* expected;
    };
    // Each byte that cannot be decoded gives its own replacement character: two for the overlong
    // form, three for the surrogate, two for the cut sequence.
    for (const auto& c : { Case{ "plain", "plain" }, Case{ "caf\xc3\xa9", "caf\xc3\xa9" },
                           Case{ "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd" },                 // overlong "/"
                           Case{ "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" }, // a surrogate
                           Case{ "\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd" } })               // cut short
    {
        char field[MiniPlugin::nameLength] = {};
        std::strcpy (field, c.bytes);
        // The size is passed along because a full field has no end byte.
        EXPECT_EQ (ControlSpec::textOf (field, sizeof (field)), juce::String::fromUTF8 (c.expected)) << c.bytes;
    }
}
} // namespace
