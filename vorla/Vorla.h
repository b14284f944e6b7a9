#pragma once

// The Vorla language: C++ with a small library for sound. A ".k" source includes this header
// and derives its class from Effect or Synth (or their Mono:: and Stereo:: forms).

#include "MiniPlugin.h"
#include "MonoEffect.h"
#include "MonoSynth.h"
#include "StereoEffect.h"
#include "StereoSynth.h"

namespace vorla
{
/** Stereo unless asked otherwise. */
using Effect = Stereo::Effect;
using Synth = Stereo::Synth;

/** What a handler of something that happened returns: nothing. */
using event = void;
} // namespace vorla

using namespace vorla;
