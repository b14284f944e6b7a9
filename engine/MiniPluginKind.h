/*
 * Selects, at compile time and by object type, the constants that differ between the two kinds of
 * mini plugin. The primary template has no definition, so using it with a type other than the two
 * specialised below does not compile. Each Export value picks a slot of Library's table, filled at
 * load, and goes with a display name that Library::call puts only into its messages.
 */
#pragma once

#include "engine/Library.h"
#include "engine/MiniPluginObject.h"

/** What differs between a synth and an effect mini plugin on the host's side: the exported
    functions' names, the names shown in messages and the load messages' title and texts. */
template <typename Object>
struct MiniPluginKind;

template <>
struct MiniPluginKind<MiniPlugin::Synth>
{
    static constexpr Library::Export onControl = Library::Export::synthOnControl;
    /* Shown, never looked up: a throw prints "Crash in MySynth::onControl() function (MySynth):
       ...", while the symbol called is synthOnControl. */
    static constexpr const char* onControlName = "MySynth::onControl";
    static constexpr Library::Export onPreset = Library::Export::synthOnPreset;
    static constexpr const char* onPresetName = "MySynth::onPreset";
    static constexpr Library::Export process = Library::Export::synthProcess;
    static constexpr const char* processName = "MySynth::process";
    static constexpr const char* boxTitle = "Orvane Error";
    static constexpr const char* notFoundText =
        "Could not find mini plugin. On Mac, check that the mini plugin (e.g. MySynth.dylib)\nexists in the same "
        "folder as Orvane.component, within your system library folder:\ne.g. "
        "~/Library/Audio/Plug-Ins/Components/MySynth.dylib (where ~ is your user/home folder).";
};

template <>
struct MiniPluginKind<MiniPlugin::Effect>
{
    /* These must stay effect exports: in a library that lacks the synth functions, a synth slot
       holds a null address and the call would store functionNotFound. */
    static constexpr Library::Export onControl = Library::Export::effectOnControl;
    static constexpr const char* onControlName = "MyEffect::onControl";
    static constexpr Library::Export onPreset = Library::Export::effectOnPreset;
    static constexpr const char* onPresetName = "MyEffect::onPreset";
    static constexpr Library::Export process = Library::Export::effectProcess;
    static constexpr const char* processName = "MyEffect::process";
    static constexpr const char* boxTitle = "Tuvane Error";
    static constexpr const char* notFoundText =
        "Could not find mini plugin. On Mac, check that the mini plugin (e.g. MyEffect.bundle)\nexists in the same "
        "folder as Tuvane.component, within your system library folder:\ne.g. "
        "~/Library/Audio/Plug-Ins/Components/MyEffect.dylib (where ~ is your user/home folder).";
};

/** Both kinds say the same when the file was found but would not open. */
constexpr const char* miniPluginFailedText =
    "Could not load mini plugin. The .dylib file was found, but failed to initialise.\nThis is normally a result of "
    "code errors; check initialising code, global variables,\narray access, and pointer usage. This is not "
    "generally an issue in process().\n";
