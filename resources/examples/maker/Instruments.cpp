/*
 * Renders notes and drum hits as mono float buffers, and offers a reverb that the caller feeds one
 * sample at a time. A voice sizes its buffer from the rate and duration, then fills it from
 * oscillators or seeded noise, mostly shaped by envelopes and Biquad filters. Noise, filters and
 * the reverb carry state from sample to sample, so each voice makes its own and runs through time
 * in order. The same arguments, seed included, give the same sound on every call.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace Instruments
{
namespace
{
    constexpr double twoPi = 6.283185307179586;

    // Rounds up and gives at least one frame, so even a duration of zero or less yields a buffer
    // that isn't empty.
    size_t framesOf (double rate, double seconds) { return (size_t) std::max (1.0, std::ceil (rate * seconds)); }

    /** Attack, hold at full level, then an exponential release of the given length. */
    float envelope (double t, double attack, double held, double release)
    {
        if (t < attack)
            return (float) (t / attack);
        // `held` is a time from the start of the note, not a length after the attack. If it is
        // shorter than the attack, the release is already under way when the attack ends: attack
        // 0.002, held 0 and release 2.2 continue from about 0.994 at 2 ms.
        if (t < held)
            return 1.0f;
        // exp(-6.9) is about 0.001, so the level is down 60 dB once `release` seconds have passed
        // since `held`.
        return (float) std::exp (-(t - held) / release * 6.9);
    }
} // namespace

float Noise::next()
{
    // The unsigned product wraps modulo 2^32, which the generator relies on.
    state = state * 1664525u + 1013904223u;
    // Uses the upper 24 bits: 0 maps to -1 and 16777215 to just below 1.
    return (float) ((state >> 8) * (2.0 / 16777216.0) - 1.0);
}

// Divides everything by a0 so that process() can leave that coefficient out.
static Biquad make (double b0, double b1, double b2, double a0, double a1, double a2)
{
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

Biquad Biquad::lowPass (double rate, double frequency, double q)
{
    const double w = twoPi * frequency / rate, c = std::cos (w), alpha = std::sin (w) / (2 * q);
    // At 0 Hz both coefficient sums are 2 * (1 - c), so low frequencies pass at unchanged level.
    return make ((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highPass (double rate, double frequency, double q)
{
    const double w = twoPi * frequency / rate, c = std::cos (w), alpha = std::sin (w) / (2 * q);
    return make ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandPass (double rate, double frequency, double q)
{
    const double w = twoPi * frequency / rate, c = std::cos (w), alpha = std::sin (w) / (2 * q);
    // The gain at the centre frequency is 1 whatever q is; q only sets the width.
    return make (alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::peak (double rate, double frequency, double q, double gainDb)
{
    // The centre gain is a squared, hence the division by 40 and not 20: 7 dB gives a = 1.496, and
    // a * a = 2.239 is 7 dB.
    const double a = std::pow (10.0, gainDb / 40), w = twoPi * frequency / rate, c = std::cos (w),
                 alpha = std::sin (w) / (2 * q);
    return make (1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

float Biquad::process (float x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older sample has to be moved along before the newer one overwrites it.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return (float) y;
}

Sound pluck (double rate, double frequency, double seconds, float brightness, float pickPosition, float sustain,
             std::uint32_t seed)
{
    Sound out (framesOf (rate, seconds));
    // The loop filter's averaging delays by half a sample; the read tap makes up the rest.
    const double period = rate / frequency - 0.5;
    // Equals d + 2 below, so the first pass through the string copies the whole line once, without
    // wrapping.
    const size_t length = (size_t) period + 2;
    std::vector<float> line (length, 0.0f);

    Noise noise (seed);
    auto soften = Biquad::lowPass (rate, 500.0 + 9000.0 * brightness);
    for (auto& v : line)
        v = soften.process (noise.next());
    // Picking away from the bridge cancels the harmonics that have a node there.
    const auto pick = (size_t) std::max (1.0, pickPosition * period);
    // The differences go into a copy so that each subtracts the untouched burst; done in place,
    // they would feed back on themselves.
    std::vector<float> excited (line);
    for (size_t i = pick; i < length; ++i)
        excited[i] = line[i] - line[i - pick];
    line = excited;

    // Per-pass loss so that the note falls by 60 dB in about `sustain` seconds.
    const float loss = (float) std::pow (10.0, -3.0 / (sustain * frequency));
    // At 44100 Hz a 441 Hz note has a period of 99.5, so d is 99 and the fraction 0.5. `a` then
    // reads 99.5 samples back and `b` 100.5, and their mean lies exactly 100 back, which keeps the
    // note in tune.
    const auto d = (size_t) std::floor (period);
    const float fraction = (float) (period - (double) d);
    for (size_t n = 0; n < out.size(); ++n)
    {
        // The loop reads up to d + 2 samples back, so until then the output is the excitation
        // itself.
        if (n < d + 2)
        {
            out[n] = line[n % length];
            continue;
        }
        const float a = (1.0f - fraction) * out[n - d] + fraction * out[n - d - 1];
        const float b = (1.0f - fraction) * out[n - d - 1] + fraction * out[n - d - 2];
        out[n] = loss * 0.5f * (a + b);
    }

    // Damp the very end so that a cut-off note doesn't click.
    const size_t fade = std::min (out.size(), (size_t) (0.01 * rate));
    // Runs backwards from the last sample, which becomes 0; notes shorter than 10 ms are faded
    // over their whole length.
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= (float) i / (float) fade;
    return out;
}

Sound guitar (double rate, double frequency, double seconds, std::uint32_t seed)
{
    auto s = pluck (rate, frequency, seconds, 0.55f, 0.13f, 2.5f, seed);
    auto body1 = Biquad::peak (rate, 110.0, 1.5, 7.0);
    auto body2 = Biquad::peak (rate, 220.0, 2.0, 4.0);
    auto air = Biquad::peak (rate, 2800.0, 1.0, 3.0);
    for (auto& v : s)
        v = air.process (body2.process (body1.process (v)));
    return s;
}

Sound mandolin (double rate, double frequency, double seconds, std::uint32_t seed)
{
    auto a = pluck (rate, frequency, seconds, 0.8f, 0.2f, 1.2f, seed);
    // At 440 Hz the second string sounds at 441.1 Hz, so the pair beats about once a second. The
    // other seed gives it a different burst, and the equal duration keeps both buffers the same
    // size.
    auto b = pluck (rate, frequency * 1.0025, seconds, 0.8f, 0.22f, 1.2f, seed + 7);
    auto body = Biquad::peak (rate, 400.0, 1.2, 5.0);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = body.process (0.5f * (a[i] + b[i]));
    return a;
}

Sound electricPiano (double rate, double frequency, double seconds, float velocity)
{
    Sound out (framesOf (rate, seconds + 0.6));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        // The first envelope is the strike and its slow decay, the second the release once the key
        // goes up at `seconds`.
        const float amp = envelope (t, 0.002, 0.0, 2.2) * envelope (t, 0.0, seconds, 0.25);
        // The modulation depth falls with time, so the tone starts bright and mellows; harder
        // notes start brighter, at 3.5 for velocity 1.
        const double index = (1.0 + 2.5 * velocity) * std::exp (-t * 3.0);
        const double tine = 0.35 * velocity * std::exp (-t * 18.0) * std::sin (twoPi * frequency * 14.0 * t);
        const double tone = std::sin (twoPi * frequency * t + index * std::sin (twoPi * frequency * t)) + tine;
        out[i] = (float) (amp * velocity * tone);
    }
    return out;
}

float saw (double phase, double frequency, double rate)
{
    double sum = 0.0;
    // At 44100 Hz a 440 Hz note gets 45 harmonics; above 0.45 of the rate there are none and the
    // result is 0.
    const int harmonics = (int) (rate * 0.45 / frequency);
    for (int k = 1; k <= harmonics; ++k)
        sum += std::sin (twoPi * k * phase) / k;
    return (float) (sum * (2.0 / 3.14159265358979));
}

/** A saw by the band-limited step correction: cheap enough for long notes, clean enough for synths. */
static float polyBlepSaw (double phase, double increment)
{
    // Expects a phase in 0..1, which the callers keep by wrapping. Within one sample of the jump
    // from 1 to -1 the value is bent so that both sides meet at 0, which reduces aliasing.
    double v = 2.0 * phase - 1.0;
    if (phase < increment)
    {
        const double t = phase / increment;
        v -= t + t - t * t - 1.0;
    }
    else if (phase > 1.0 - increment)
    {
        const double t = (phase - 1.0) / increment;
        v -= t * t + t + t + 1.0;
    }
    return (float) v;
}

Sound synthLead (double rate, double frequency, double seconds, float velocity)
{
    // The extra 0.3 s is two and a half times the release, so the note has died away before the
    // buffer ends.
    Sound out (framesOf (rate, seconds + 0.3));
    // Different starting phases keep the two saws from jumping together at the first sample.
    double p1 = 0.0, p2 = 0.37;
    const double i1 = frequency / rate, i2 = frequency * 1.006 / rate;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        const float amp = envelope (t, 0.01, seconds, 0.12);
        out[i] = amp * 0.5f * (polyBlepSaw (p1, i1) + polyBlepSaw (p2, i2));
        p1 += i1;
        p2 += i2;
        p1 -= std::floor (p1);
        p2 -= std::floor (p2);
    }
    // A low-pass that opens with the note's attack and settles darker.
    auto lp = Biquad::lowPass (rate, 3200.0 * (0.4 + velocity), 1.2);
    auto body = Biquad::lowPass (rate, 9000.0);
    for (auto& v : out)
        v = body.process (lp.process (v)) * velocity;
    return out;
}

Sound bass (double rate, double frequency, double seconds, float velocity)
{
    Sound out (framesOf (rate, seconds + 0.15));
    double phase = 0.0;
    auto lp = Biquad::lowPass (rate, 700.0, 0.9);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        // The second factor gives the start some weight, falling from 1.0 towards 0.7 as the note
        // is held.
        const float amp = envelope (t, 0.004, seconds, 0.06) * (0.7f + 0.3f * (float) std::exp (-t * 4.0));
        const float v = 0.6f * (float) std::sin (twoPi * phase) + 0.4f * polyBlepSaw (phase, frequency / rate);
        out[i] = lp.process (amp * velocity * v);
        phase += frequency / rate;
        phase -= std::floor (phase);
    }
    return out;
}

Sound kick (double rate)
{
    Sound out (framesOf (rate, 0.45));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        const double f = 48.0 + 110.0 * std::exp (-t * 28.0);
        // The pitch drops from 158 Hz towards 48 Hz, so the phase is summed step by step;
        // multiplying the current frequency by the time would give another pitch curve.
        phase += f / rate;
        const double click = std::exp (-t * 400.0) * 0.4;
        out[i] = (float) ((std::sin (twoPi * phase) + click) * std::exp (-t * 7.5));
    }
    return out;
}

Sound snare (double rate, std::uint32_t seed)
{
    Sound out (framesOf (rate, 0.3));
    Noise noise (seed);
    auto band = Biquad::bandPass (rate, 3500.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        // The tone decays faster than the rattle, so the tail of the hit is mostly noise.
        const double tone = std::sin (twoPi * 185.0 * t) * std::exp (-t * 25.0) * 0.6;
        const double rattle = band.process (noise.next()) * std::exp (-t * 15.0) * 1.6;
        out[i] = (float) (tone + rattle);
    }
    return out;
}

namespace
{
    /** Filtered noise under an envelope: what hats and shakers are made of. */
    template <typename Envelope>
    Sound filteredNoise (double rate, double seconds, std::uint32_t seed, Biquad filter, Envelope envelopeAt)
    {
        // The filter is passed by value, so each hit starts with its own clear history.
        Sound out (framesOf (rate, seconds));
        Noise noise (seed);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = (float) (filter.process (noise.next()) * envelopeAt ((double) i / rate) * 0.5);
        return out;
    }
} // namespace

Sound hat (double rate, bool open, std::uint32_t seed)
{
    return filteredNoise (rate, open ? 0.35 : 0.08, seed, Biquad::highPass (rate, 7000.0, 0.8),
                          [open] (double t) { return std::exp (-t * (open ? 9.0 : 55.0)); });
}

Sound shaker (double rate, std::uint32_t seed)
{
    // Rises for 15 ms, holds until 20 ms and is down 60 dB at 70 ms, within the 90 ms buffer.
    return filteredNoise (rate, 0.09, seed, Biquad::bandPass (rate, 6000.0, 1.2),
                          [] (double t) { return envelope (t, 0.015, 0.02, 0.05); });
}

Sound click (double rate, bool accent)
{
    Sound out (framesOf (rate, 0.05));
    const double f = accent ? 1760.0 : 1320.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        out[i] = (float) (std::sin (twoPi * f * t) * std::exp (-t * 90.0) * (accent ? 1.0 : 0.7));
    }
    return out;
}

Room::Room (double rate, int spread, float size, float damp)
    : feedback (size)
    , damping (damp)
{
    // The delays are counted in samples at 44100 Hz: with no spread, 1116 becomes 1214 at 48000
    // Hz. Rate and spread must leave each line at least one sample, since process() indexes it and
    // divides by its length.
    const double scale = rate / 44100.0;
    for (int d : { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 })
        combs.push_back ({ std::vector<float> ((size_t) ((d + spread) * scale), 0.0f) });
    for (int d : { 556, 441, 341, 225 })
        allpasses.push_back ({ std::vector<float> ((size_t) ((d + spread) * scale), 0.0f) });
}

float Room::process (float x)
{
    float sum = 0.0f;
    for (auto& c : combs)
    {
        // Reads the oldest sample before its slot is overwritten, so the delay equals the length
        // of the line.
        const float out = c.line[c.at];
        // A one-pole low-pass inside the loop makes high frequencies fade sooner. It leaves a
        // steady level unchanged, so `feedback` has to stay below 1 for the tail to die out.
        c.store = out * (1.0f - damping) + c.store * damping;
        c.line[c.at] = x * 0.015f + c.store * feedback;
        c.at = (c.at + 1) % c.line.size();
        sum += out;
    }
    for (auto& a : allpasses)
    {
        const float delayed = a.line[a.at];
        // Has to come before `sum` is replaced, because the line stores this stage's input; the
        // new `sum` is then the next stage's input.
        a.line[a.at] = sum + delayed * 0.5f;
        sum = delayed - sum;
        a.at = (a.at + 1) % a.line.size();
    }
    // Only the reverberation is returned, without the dry input, and it begins after the shortest
    // comb's delay.
    return sum;
}
} // namespace Instruments
