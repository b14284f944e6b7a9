#include "window/controls/ControlSpec.h"

#include <cmath>

int ControlSpec::countOf (const MiniPlugin::Parameters& table) noexcept
{
    return juce::jlimit (0, MiniPlugin::maxControls, table.count);
}

juce::String ControlSpec::textOf (const char* field, int fieldSize)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (field);
    int length = 0;
    while (length < fieldSize && bytes[length] != 0)
        ++length;

    juce::String text;
    text.preallocateBytes ((size_t) length * 3);

    for (int i = 0; i < length;)
    {
        const auto lead = bytes[i];
        int extra = lead < 0x80             ? 0
                    : (lead & 0xe0) == 0xc0 ? 1
                    : (lead & 0xf0) == 0xe0 ? 2
                    : (lead & 0xf8) == 0xf0 ? 3
                                            : -1;
        juce::juce_wchar c = extra == 0   ? lead
                             : extra == 1 ? (lead & 0x1f)
                             : extra == 2 ? (lead & 0x0f)
                                          : (lead & 0x07);

        bool valid = extra >= 0 && i + extra < length;
        for (int k = 1; valid && k <= extra; ++k)
        {
            valid = (bytes[i + k] & 0xc0) == 0x80;
            c = (c << 6) | (bytes[i + k] & 0x3f);
        }

        // Overlong forms, surrogates and values past the last code point are not UTF-8 either.
        static constexpr juce::juce_wchar smallest[] = { 0, 0x80, 0x800, 0x10000 };
        valid = valid && c >= smallest[extra] && c <= 0x10ffff && !(c >= 0xd800 && c <= 0xdfff);

        if (valid)
        {
            text += juce::String::charToString (c);
            i += extra + 1;
        }
        else
        {
            text += juce::String::charToString (0xfffd);
            ++i;
        }
    }

    return text;
}

bool ControlSpec::isAutoSized() const noexcept
{
    return bounds.x == -1 && bounds.y == -1 && bounds.width == -1 && bounds.height == -1;
}

bool ControlSpec::isSliderBased() const noexcept
{
    return type == MiniPlugin::Dial || type == MiniPlugin::Slider || type == MiniPlugin::Meter
           || type == MiniPlugin::Wheel;
}

ControlSpec ControlSpec::from (const MiniPlugin::Control& record)
{
    ControlSpec spec;
    spec.name = textOf (record.name, MiniPlugin::nameLength);
    spec.type = record.type;
    // Positions come from user code; kept to a range that no window arithmetic can overflow.
    constexpr int reach = 1 << 20;
    spec.bounds = { juce::jlimit (-reach, reach, (int) record.x), juce::jlimit (-reach, reach, (int) record.y),
                    juce::jlimit (-reach, reach, (int) record.width),
                    juce::jlimit (-reach, reach, (int) record.height) };

    // A slider needs a range that is finite and not empty: a bound that is not a finite number
    // is put beside the other one, a reversed range is turned round, an empty one gets a width of 1.
    // The width grows with the value, so that it still counts far from 0.
    const auto above = [] (double v) { return v + juce::jmax (1.0, std::abs (v)); };
    double lo = record.min, hi = record.max;
    if (!std::isfinite (lo))
        lo = std::isfinite (hi) ? -above (-hi) : 0.0;
    if (!std::isfinite (hi))
        hi = above (lo);
    if (hi < lo)
        std::swap (lo, hi);
    if (!(hi > lo))
        hi = above (lo);
    spec.min = lo;
    spec.max = hi;

    spec.initial = std::isfinite (record.initial) ? record.initial : (float) lo;

    if (spec.type == MiniPlugin::Menu)
    {
        // Every option keeps its place, so that the chosen index still means the same option.
        const int count = juce::jlimit (0, MiniPlugin::maxOptions, record.optionCount);
        for (int i = 0; i < count; ++i)
        {
            auto option = textOf (record.options[i], MiniPlugin::optionLength);
            spec.options.add (option.trim().isEmpty() ? "(" + juce::String (i + 1) + ")" : option);
        }
    }

    return spec;
}
