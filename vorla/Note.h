#pragma once

namespace MiniPlugin
{
/** One voice of a synth mini plugin. The host holds 32 of them and calls them through the
    exported note functions; all but the control calls come on the render thread. */
class Note
{
public:
    virtual ~Note() = default;

    virtual void onStart (int pitch, float velocity) = 0;

    /** Returns true while the note goes on sounding (a release), false when it ends now. */
    virtual bool onStop (float /*velocity*/) { return false; }

    /** From 0 to 16383, 8192 at rest. */
    virtual void onPitchWheel (int /*value*/) {}

    virtual void onControlChange (int /*controller*/, int /*value*/) {}

    /** Writes `samples` samples into channels 0 and 1 from index 0; returns true while the
        note sounds. */
    virtual bool process (float** channels, int samples) = 0;
};
} // namespace MiniPlugin
