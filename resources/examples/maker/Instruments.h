#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The voices the example material is played on, each rendered note by note into a buffer of its own. */
namespace Instruments
{
using Sound = std::vector<float>;

/** A small deterministic noise source, so that every build makes the same files. */
struct Noise
{
    explicit Noise (std::uint32_t seed = 1)
        : state (seed)
    {
    }
    float next(); // -1 .. 1
    std::uint32_t state;
};

/** A second-order filter from the usual cookbook formulas. */
struct Biquad
{
    static Biquad lowPass (double rate, double frequency, double q = 0.707);
    static Biquad highPass (double rate, double frequency, double q = 0.707);
    static Biquad bandPass (double rate, double frequency, double q);
    static Biquad peak (double rate, double frequency, double q, double gainDb);

    float process (float x);

    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

/** A plucked string: a delay line one period long whose loop loses a little treble every pass. */
Sound pluck (double rate, double frequency, double seconds, float brightness, float pickPosition, float sustain,
             std::uint32_t seed);

/** An acoustic guitar note: a pluck through a small wooden body. */
Sound guitar (double rate, double frequency, double seconds, std::uint32_t seed);

/** A mandolin course: two strings a hair apart in tune, picked together. */
Sound mandolin (double rate, double frequency, double seconds, std::uint32_t seed);

/** An electric piano: a bell-like tine over a mellow tone that fades as the key is held. */
Sound electricPiano (double rate, double frequency, double seconds, float velocity);

/** A synth note: two detuned band-limited saws through a low-pass that opens and closes. */
Sound synthLead (double rate, double frequency, double seconds, float velocity);

/** A round synth bass. */
Sound bass (double rate, double frequency, double seconds, float velocity);

Sound kick (double rate);
Sound snare (double rate, std::uint32_t seed);
Sound hat (double rate, bool open, std::uint32_t seed);
Sound shaker (double rate, std::uint32_t seed);
Sound click (double rate, bool accent);

/** A band-limited sawtooth sample at a phase, summed from its harmonics below the Nyquist limit. */
float saw (double phase, double frequency, double rate);

/** Freeverb-style room: parallel damped combs into allpasses; one per channel with spread delays. */
class Room
{
public:
    Room (double rate, int spread, float size, float damping);
    float process (float x);

private:
    struct Comb
    {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct Allpass
    {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    float feedback, damping;
};
} // namespace Instruments
