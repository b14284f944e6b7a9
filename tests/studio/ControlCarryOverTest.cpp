/*
 * Checks which control values are carried from the controls shown before a build to those of the
 * freshly built mini plugin. snapshot copies the old records, then restore puts a saved value into
 * a fresh control if that control is still the same, and otherwise leaves the fresh value. One
 * test runs a table of changes through both calls, the other starts with no controls.
 */
#include "studio/build/ControlCarryOver.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// The record starts zeroed and strncpy leaves its last byte alone, so a name that is too long is
// cut but still ends in a zero.
MiniPlugin::Control control (const char* name, int type, float min, float max, float initial, float value,
                             int options = 0)
{
    MiniPlugin::Control c{};
    std::strncpy (c.name, name, sizeof (c.name) - 1);
    c.type = type;
    c.min = min;
    c.max = max;
    c.initial = initial;
    c.value = value;
    c.optionCount = options;
    return c;
}

TEST (ControlCarryOver, AControlKeepsItsValueOnlyWhileItIsStillTheSameControl)
{
    auto shown = std::make_unique<MiniPlugin::Parameters>();
    auto fresh = std::make_unique<MiniPlugin::Parameters>();
    auto snapshot = std::make_unique<MiniPlugin::Parameters>();

    using MiniPlugin::Dial;
    using MiniPlugin::Menu;
    const MiniPlugin::Control before[] = {
        control ("Gain", Dial, 0, 1, 0.5f, 0.8f),  // unchanged
        control ("Drive", Dial, 0, 10, 1, 9),      // its range shrinks below the value
        control ("Tone", Dial, 0, 1, 0.5f, 0.1f),  // renamed
        control ("Mode", Menu, 0, 2, 0, 2, 3),     // gains an option
        control ("Mix", Dial, 0, 1, 0.5f, 0.3f),   // becomes a slider
        control ("Width", Dial, 0, 1, 0.5f, 0.7f), // new initial value
    };
    // Row i here is what became of row i in the table before.
    const MiniPlugin::Control after[] = {
        control ("Gain", Dial, 0, 1, 0.5f, 0.5f),
        control ("Drive", Dial, 0, 5, 1, 1),
        control ("Colour", Dial, 0, 1, 0.5f, 0.5f),
        control ("Mode", Menu, 0, 3, 0, 0, 4),
        control ("Mix", MiniPlugin::Slider, 0, 1, 0.5f, 0.5f),
        control ("Width", Dial, 0, 1, 0.25f, 0.25f),
        control ("Added", Dial, 0, 1, 0.5f, 0.6f), // at the end: left as the mini plugin set it
    };
    // Gain alone takes its old value, 0.8 in place of 0.5. Drive's 9 no longer fits 0 to 5, so its
    // fresh 1 stays. Added keeps 0.6 although its initial value is 0.5, so restore does not reset
    // controls either.
    const float expected[] = { 0.8f, 1, 0.5f, 0, 0.5f, 0.25f, 0.6f };

    for (size_t i = 0; i < std::size (before); ++i)
        shown->controls[i] = before[i];
    shown->count = 99; // not trusted: the records end at the first without a type
    for (size_t i = 0; i < std::size (after); ++i)
        fresh->controls[i] = after[i];
    fresh->count = (int) std::size (after);

    Code::ControlCarryOver::snapshot (*shown, *snapshot);
    // Six records were filled, so the snapshot counts 6 and not 99.
    EXPECT_EQ (snapshot->count, (int) std::size (before));
    Code::ControlCarryOver::restore (*snapshot, *fresh);
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (fresh->controls[i].value, expected[i]) << fresh->controls[i].name;
}

TEST (ControlCarryOver, ABuildWithNothingLoadedRestoresNothing)
{
    auto empty = std::make_unique<MiniPlugin::Parameters>();
    auto fresh = std::make_unique<MiniPlugin::Parameters>();
    fresh->controls[0] = control ("Gain", MiniPlugin::Dial, 0, 1, 0.5f, 0.9f);
    fresh->count = 1;
    // The same object is source and target here, so snapshot has to cope with both being one. It
    // holds no control, so the fresh 0.9 stays.
    Code::ControlCarryOver::snapshot (*empty, *empty);
    Code::ControlCarryOver::restore (*empty, *fresh);
    EXPECT_EQ (fresh->controls[0].value, 0.9f);
}
} // namespace
