#pragma once

// What a mini plugin in plain C++ is written against: derive from DSP::Effect (or
// MiniPlugin::Effect), or from DSP::Synth with a note class derived from DSP::Note. The value
// types, the debug console and the plot of the Vorla library are at hand as vorla::...

#include "Amplitude.h"
#include "Buffer.h"
#include "Constant.h"
#include "Debug.h"
#include "Decibels.h"
#include "Effect.h"
#include "Envelope.h"
#include "Frequency.h"
#include "Function.h"
#include "GraphPtr.h"
#include "Math.h"
#include "Note.h"
#include "Param.h"
#include "Phase.h"
#include "Pitch.h"
#include "SampleRate.h"
#include "Signal.h"
#include "Synth.h"
#include "Velocity.h"
#include "Version.h"

namespace DSP = MiniPlugin;
