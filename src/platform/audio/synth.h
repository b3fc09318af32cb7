#pragma once
// Synthesized sounds: small recipes under Sounds/ rendered to samples when their clip loads.
//
//   {"synth": {"wave": "square", "freq": [880, 440], "duration": 0.2, "attack": 0.005,
//              "decay": 0.15, "volume": 0.5,
//              "layers": [{"wave": "noise", "delay": 0.05, "duration": 0.1, "lowpass": 2000}]}}
//
// A tone is an object with "wave":
//   wave      "square" | "sine" | "saw" | "triangle" | "noise" | "crackle"
//   duration  seconds, above 0 and at most 10
//   freq      Hz: a number, or [start, end] glided in pitch over the duration; needed by the
//             pitched waves. For noise it is how often a new random value is drawn (a falling
//             value gives the rumble of a blast); without it noise is white. Crackle ignores it.
//   attack    seconds of rise from silence at the start (default 0.005, so no click)
//   decay     seconds of fall to silence at the end (default: everything after the attack);
//             attack + decay must fit in the duration; the level is flat in between
//   volume    gain of this tone and of its layers, 0..1 (default 1)
//   delay     seconds after the parent starts (default 0)
//   duty      square only: the high share of each period, 0.05..0.95 (default 0.5)
//   lowpass   Hz, a number or [start, end]: softens what lies above
//   highpass  Hz, a number or [start, end]: thins what lies below
//   vibrato   [rate Hz, depth in semitones]
//   density   crackle only: pops per second (default 30)
//   seed      whole number for noise and crackle (default: taken from the tone's place in the file,
//             so two layers never share their randomness and a render never touches the game's
//             random source)
//   layers    more tones (or groups) mixed in, each timed from this one's start
// An object without "wave" is a group: only "layers", "volume" and "delay" are allowed there.
// Mistakes fail with the file, the JSON pointer and what was expected. The mix is clamped to
// full scale; the authored sounds stay below it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/reflect.h"

enum class SynthWave { None, Square, Sine, Saw, Triangle, Noise, Crackle };

struct SynthRange {
    float start = 0, end = 0;
    bool set() const { return start > 0; }
    // Pitch-even glide from start to end, t in [0, 1].
    float At(float t) const;
};

struct SynthTone {
    SynthWave wave = SynthWave::None;  // None: a group
    float duration = 0;
    SynthRange freq;
    float attack = 0.005f;
    float decay = -1;  // below 0: the rest of the duration
    float volume = 1;
    float delay = 0;
    float duty = 0.5f;
    SynthRange lowpass, highpass;
    float vibratoRate = 0, vibratoDepth = 0;
    float density = 30;
    uint32_t seed = 0;
    std::vector<SynthTone> layers;
};

namespace Synth {
// The recipe file's whole JSON ({"synth": {...}}); throws LoadError naming file and pointer.
SynthTone ParseRecipe(const Json& file, const std::string& path);
// One tone object at cx's pointer.
SynthTone ParseTone(const Json& j, const reflect::CompileContext& cx);
// Mono samples in [-1, 1] at `rate`, lasting until the last tone or layer ends.
std::vector<float> Render(const SynthTone& tone, int rate);
}  // namespace Synth
