#pragma once
// A small sound synthesiser: layers of oscillators and noise with envelopes,
// pitch sweeps, filters, repeats, note patterns and an echo, all described by a
// JSON object (see docs/sound.md). Rendering is deterministic: the same
// description gives the same samples on every run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json.h"

namespace vemra {

struct SynthResult {
    std::vector<float> samples;  // mono, -1..1
    std::string error;           // empty when the description was understood
};

// Renders seconds of sound at rate. A loop is made to join its end to its
// start: events that run past the end continue at the start, steady tones hold
// whole cycles, filters and echo settle as if the loop had always been playing.
SynthResult RenderSynth(const Json& sound, float seconds, bool loop, int rate);

// A clip's "sound" value resolved against the named sounds of the file: a name,
// or {"like": NAME, ...} whose keys change the named sound ("pitch" and
// "stretch" scale every frequency and time, "add" appends layers, any other key
// replaces the named sound's), or a description of its own. Null when unknown.
Json ResolveSynth(const Json& value, const Json& named, std::string* error = nullptr);

// Whole-number 16-bit samples, as the device takes them.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace vemra
