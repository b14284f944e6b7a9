#pragma once

/** Where a recording or an impulse-response measurement stands. The values are shared with the window,
    which reads them every tick and writes two of them. */
namespace RecordState
{
enum : int
{
    idle = 0,
    armed = 1,               // waiting for the first block with any input
    recording = 2,           // every block's output goes to the file
    impulseRequested = 3,    // the next effect block plays a unit impulse into the mini plugin
    measuring = 4,           // recording the response until it has been quiet for a second
    measurementComplete = 5, // the file is finished; the window plots it and goes back to idle
};
} // namespace RecordState
