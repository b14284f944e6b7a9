#pragma once

/** Where the mini plugin's controls send what the user does, and where they read the values the
    processor holds. The window implements it on top of its processor. Message thread only. */
class ControlTarget
{
public:
    virtual ~ControlTarget() = default;

    virtual bool isSynth() const = 0;

    /** Tells the host, which then stores the value in the processor. */
    virtual void setParameterNotifyingHost (int index, float value) = 0;

    /** Passes the value to the mini plugin's control function. */
    virtual void onParameter (int index, float value) = 0;

    /** Synth build: reach every voice. */
    virtual void onPitchWheel (int value) = 0;
    virtual void onControlChange (int controller, int value) = 0;

    /** The processor's current value of a control; read without a lock. */
    virtual float getParameterValue (int index) = 0;

    /** Gives the keyboard focus back to the on-screen keyboard where that is right. */
    virtual void checkFocus() = 0;
};
