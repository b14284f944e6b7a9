#pragma once

#include "engine/Library.h"
#include "engine/Voice.h"
#include "engine/debug/DebugInstance.h"

/** Voice j of the synth: drives the mini plugin's note object j, and plays a sine of its own while
    it has no note object or the mini plugin has crashed. */
class OrvaneVoice : public Voice, public Debug::Instance
{
public:
    OrvaneVoice (int index, Library& library);

    void onStartNote (int pitch, float velocity) override;
    bool onStopNote (float velocity) override;
    void onPitchWheel (int value) override;
    void onControlChange (int controller, int value) override;
    bool process (float** channels, int channelCount, int samples, int startSample) override;
    /** Clears the render buffer; unlike a voice's reset, the note goes on. */
    void reset() override;

    /** Set by the owner after each creation, cleared before each load and at destruction. */
    void setNote (void* newNote) noexcept { note = newNote; }
    void* getNote() const noexcept { return note; }
    int getIndex() const noexcept { return index; }

    /** Render thread: where in the block the piece that the synth renders now begins. The debug
        host places a note's samples relative to its piece's records. */
    void setPieceStart (int start) noexcept { pieceStart = start; }

private:
    bool callsNote() const noexcept { return note != nullptr && library->getError() != Library::crashed; }

    int index;
    void* note = nullptr;
    Library* library;
    float frequency = 440.0f;
    float velocity = 0.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int pieceStart = 0;
};
