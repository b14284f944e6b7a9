#pragma once

namespace vorla
{
/** A pitch in semitones, as MIDI numbers it: 69 is A5 at 440 Hz, 60 is C5. Fractions bend it.
    `pitch->Frequency` gives it in Hz, `pitch.text()` the note's name. */
struct Pitch
{
    float value = 69.0f;

    constexpr Pitch() = default;
    constexpr Pitch (float semitones) noexcept
        : value (semitones)
    {
    }
    constexpr operator float() const noexcept { return value; }

    /** The frequency of the last pitch converted through `->`, in Hz. */
    static float Frequency;

    const Pitch* operator->() const noexcept
    {
        Frequency = toFrequency (value);
        return this;
    }

    /** The note's name and octave, such as "C#/Db5"; the text stays valid until the next call. */
    const char* text() const noexcept;

    /** Whole octaves of A come out exact, so that a tuned note reads as the number people know. */
    static float toFrequency (float semitones) noexcept
    {
        const float fromA = semitones - 69.0f;
        if (fromA == 12.0f * __builtin_truncf (fromA / 12.0f) && fromA >= -48.0f && fromA <= 48.0f)
        {
            float hz = 440.0f;
            for (float o = fromA; o > 0.0f; o -= 12.0f)
                hz *= 2.0f;
            for (float o = fromA; o < 0.0f; o += 12.0f)
                hz *= 0.5f;
            return hz;
        }
        return 440.0f * __builtin_exp2f (fromA / 12.0f);
    }
};
} // namespace vorla
