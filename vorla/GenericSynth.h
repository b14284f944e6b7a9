#pragma once

#include "Pitch.h"
#include "Synth.h"
#include "Velocity.h"

namespace vorla
{
namespace Generic
{
    /** What the Vorla synths share: their notes are the class's nested `Note`, made for every
        voice once the synth exists. */
    class Synth : public MiniPlugin::Synth
    {
    };

    /** A note of the synth S. It knows its synth, so it reads the synth's controls directly:
        `synth.cutoff`. Between start() and end() it sounds. */
    template <typename S>
    class Voice : public MiniPlugin::Note
    {
    public:
        S& synth;
        Pitch pitch;       ///< the key's pitch, bent by the pitch wheel (two semitones each way)
        Velocity velocity; ///< how hard the key was struck

        Voice() noexcept
            : synth (static_cast<S&> (*MiniPlugin::Effect::building))
        {
        }

        /** A key went down; pitch and velocity are set. */
        virtual void start() {}

        /** The key was let go. The note ends here unless it calls nothing and sounds on, to
            end() later (after a release). */
        virtual void stop() { end(); }

        /** Ends the note: from the next sample it is silent. */
        void end() noexcept { sounding = false; }

        bool isSounding() const noexcept { return sounding; }

        void onStart (int key, float v) final
        {
            note = float (key);
            pitch = note + bend;
            velocity = v;
            sounding = true;
            start();
        }

        bool onStop (float) final
        {
            stop();
            return sounding;
        }

        void onPitchWheel (int value) override
        {
            bend = float (value - 8192) * (2.0f / 8192.0f);
            pitch = note + bend;
        }

    protected:
        bool sounding = false;

    private:
        float note = 69.0f;
        float bend = 0.0f;
    };
} // namespace Generic
} // namespace vorla
