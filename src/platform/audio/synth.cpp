/*
 * Turns a JSON recipe into mono samples. ParseRecipe and ParseTone check keys and ranges and build
 * a tree of tones and groups; Render then sizes one buffer for the whole tree, adds each tone into
 * it and clamps the sum. A node's delay and volume also apply to its layers. FramesOf sizes the
 * buffer that RenderInto fills, so both must round delays and durations in the same way.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using reflect::CompileContext;

constexpr float kTwoPi = 6.28318530717958647692f;

const std::set<std::string> kToneKeys = {"wave",     "duration", "freq",    "attack",  "decay",  "volume", "delay",
                                         "duty",     "lowpass",  "highpass", "vibrato", "density", "seed", "layers"};
const std::set<std::string> kGroupKeys = {"layers", "volume", "delay"};

std::string Join(const std::set<std::string>& keys) {
    std::string s;
    for (auto& k : keys) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// Trims the six decimals of to_string for messages: 0.050000 becomes 0.05, and 10.000000 loses its
// zeros and then the point.
std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

float Number(const Json& j, const CompileContext& cx, float lo, float hi) {
    if (!j.is_number()) cx.Fail("a number from " + Num(lo) + " to " + Num(hi));
    float v = j.get<float>();
    // Written as a negation so that NaN is refused too.
    if (!(v >= lo && v <= hi)) cx.Fail("a number from " + Num(lo) + " to " + Num(hi) + ", not " + Num(v));
    return v;
}

// A single number is a sweep that stands still: 440 becomes {440, 440}.
SynthRange Range(const Json& j, const CompileContext& cx, float lo, float hi) {
    if (j.is_number()) {
        float v = Number(j, cx, lo, hi);
        return {v, v};
    }
    if (!j.is_array() || j.size() != 2) cx.Fail("Hz as a number or [start, end]");
    return {Number(j[0], cx.At(size_t(0)), lo, hi), Number(j[1], cx.At(size_t(1)), lo, hi)};
}

SynthWave ParseWave(const Json& j, const CompileContext& cx) {
    static const std::pair<const char*, SynthWave> kWaves[] = {
        {"square", SynthWave::Square}, {"sine", SynthWave::Sine},   {"saw", SynthWave::Saw},
        {"triangle", SynthWave::Triangle}, {"noise", SynthWave::Noise}, {"crackle", SynthWave::Crackle}};
    if (j.is_string())
        for (auto& [name, w] : kWaves)
            if (j.get<std::string>() == name) return w;
    cx.Fail("one of square, sine, saw, triangle, noise, crackle");
}

// Stable across builds, so a recipe sounds the same everywhere.
uint32_t Fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

class Noise {
public:
    // An xorshift state of 0 would give 0 for ever, so seed 0 is replaced.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float Unit() {  // [0, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The top 24 bits fit a float exactly, so the result cannot round up to 1.
        return float(s_ >> 8) / 16777216.0f;
    }
    float Signed() { return Unit() * 2 - 1; }

private:
    uint32_t s_;
};

// Smooths the jump of a saw or square edge so high notes do not alias into hiss.
float Blep(float t, float dt) {
    // t is the phase and dt its step per sample. Just after the edge, t 0.05 with dt 0.1 gives
    // -0.25; just before it, t 0.95 gives 0.25. With dt 0 neither branch runs, so nothing divides
    // by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

int Samples(float seconds, int rate) { return int(std::lround(double(seconds) * rate)); }

// The longest of the tone and its layers, after the shared delay: delay 0.1 s and a longest layer
// of 0.5 s at 44100 make 4410 + 22050 frames.
int FramesOf(const SynthTone& t, int rate) {
    int n = t.wave == SynthWave::None ? 0 : Samples(t.duration, rate);
    for (auto& l : t.layers) n = std::max(n, FramesOf(l, rate));
    return Samples(t.delay, rate) + n;
}

// The share of the gap to the input that the filter closes per sample; a higher cutoff brings it
// nearer to 1.
float OnePole(float cutoff, int rate) { return 1 - std::exp(-kTwoPi * cutoff / float(rate)); }

void RenderTone(const SynthTone& t, int rate, float gain, float* out, int n) {
    Noise noise(t.seed);
    float phase = 0, held = noise.Signed(), crackle = 0, low = 0, high = 0;
    // Each crackle fades to 1/e in 4 ms, whatever the rate.
    const float crackleFall = std::exp(-1.0f / (0.004f * float(rate)));
    // A negative decay means none was given: the fade then fills all the time after the attack.
    const float attack = t.attack, decay = t.decay < 0 ? t.duration - t.attack : t.decay;
    for (int i = 0; i < n; i++) {
        float time = float(i) / float(rate);
        // Runs from 0 at the first sample to 1 at the last and drives the sweeps; a lone sample
        // would divide by 0.
        float u = n > 1 ? float(i) / float(n - 1) : 0;
        float f = t.freq.set() ? t.freq.At(u) : 0;
        // Depth is in semitones, so 12 swings between half and double the frequency.
        if (t.vibratoDepth > 0) f *= std::exp2(t.vibratoDepth / 12 * std::sin(kTwoPi * t.vibratoRate * time));
        // Half a cycle per sample is the most a sampled wave can carry. The cap also means that
        // subtracting 1 once is enough to wrap the phase below.
        float dt = std::min(f / float(rate), 0.5f);
        float s = 0;
        switch (t.wave) {
            case SynthWave::Sine: s = std::sin(kTwoPi * phase); break;
            case SynthWave::Triangle: s = 1 - 4 * std::fabs(phase - 0.5f); break;
            case SynthWave::Saw: s = 2 * phase - 1 - Blep(phase, dt); break;
            case SynthWave::Square: {
                s = (phase < t.duty ? 1.0f : -1.0f) + Blep(phase, dt);
                // Smooths the falling edge by shifting the phase so that duty lands on 0: with
                // duty 0.25, phase 0.25 becomes 0.
                s -= Blep(std::fmod(phase + 1 - t.duty, 1.0f), dt);
                break;
            }
            // With a freq, noise holds one value per cycle, renewed where the phase wraps; without
            // one it changes every sample.
            case SynthWave::Noise: s = t.freq.set() ? held : noise.Signed(); break;
            case SynthWave::Crackle: {
                // density is the average number of crackles per second: 441 at a rate of 44100 is
                // a chance of 0.01 per sample.
                if (noise.Unit() < t.density / float(rate)) crackle = 0.5f + 0.5f * noise.Unit();
                s = crackle * noise.Signed();
                crackle *= crackleFall;
                break;
            }
            case SynthWave::None: break;
        }
        phase += dt;
        if (phase >= 1) {
            phase -= 1;
            held = noise.Signed();
        }
        if (t.lowpass.set()) {
            // The coefficient is worked out for each sample because the cutoff may sweep.
            low += OnePole(t.lowpass.At(u), rate) * (s - low);
            s = low;
        }
        if (t.highpass.set()) {
            // Tracks the slow part of the signal and subtracts it, leaving the high part.
            high += OnePole(t.highpass.At(u), rate) * (s - high);
            s -= high;
        }
        float env = 1;
        if (attack > 0 && time < attack) env = time / attack;
        float rest = t.duration - time;
        // The squared fade falls quickly at first: halfway through the decay the gain is 0.25.
        if (decay > 0 && rest < decay) env = std::min(env, (rest / decay) * (rest / decay));
        out[i] += gain * env * s;
    }
}

void RenderInto(const SynthTone& t, int rate, float gain, std::vector<float>& out, size_t offset) {
    offset += size_t(Samples(t.delay, rate));
    // Gains multiply down the tree, so a layer at 0.5 in a group at 0.5 plays at 0.25. Delays add
    // up through offset in the same way.
    float g = gain * t.volume;
    if (t.wave != SynthWave::None) {
        int n = Samples(t.duration, rate);
        RenderTone(t, rate, g, out.data() + offset, n);
    }
    for (auto& l : t.layers) RenderInto(l, rate, g, out, offset);
}

}  // namespace

float SynthRange::At(float t) const {
    // The sweep goes by equal ratios, as pitch is heard: 100 to 400 Hz is at 200 halfway. Ends of
    // 0 or less have no usable ratio, so start is held.
    if (end == start || start <= 0 || end <= 0) return start;
    return start * std::pow(end / start, t);
}

namespace Synth {

SynthTone ParseTone(const Json& j, const CompileContext& cx) {
    if (!j.is_object()) cx.Fail("a tone object with \"wave\", or a group with \"layers\"");
    SynthTone t;
    // "wave" alone decides between tone and group, and with it which keys are allowed.
    bool tone = j.contains("wave");
    const auto& allowed = tone ? kToneKeys : kGroupKeys;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key()))
            cx.At(it.key()).Fail(std::string(tone ? "a tone key (" : "a group key (") + Join(allowed) + "), not '" +
                                 it.key() + "'" + (tone ? "" : "; a tone needs \"wave\""));
    if (j.contains("volume")) t.volume = Number(j["volume"], cx.At("volume"), 0, 1);
    if (j.contains("delay")) t.delay = Number(j["delay"], cx.At("delay"), 0, 10);
    if (j.contains("layers")) {
        const Json& ls = j["layers"];
        CompileContext lc = cx.At("layers");
        if (!ls.is_array()) lc.Fail("a list of tones");
        for (size_t i = 0; i < ls.size(); i++) t.layers.push_back(ParseTone(ls[i], lc.At(i)));
    }
    if (!tone) {
        if (t.layers.empty()) cx.Fail("a tone with \"wave\", or a group with at least one layer");
        // A group has no duration of its own; FramesOf takes its length from the layers.
        return t;
    }
    t.wave = ParseWave(j["wave"], cx.At("wave"));
    if (!j.contains("duration")) cx.Fail("a \"duration\" in seconds");
    t.duration = Number(j["duration"], cx.At("duration"), 0.001f, 10);
    bool pitched = t.wave != SynthWave::Noise && t.wave != SynthWave::Crackle;
    if (j.contains("freq")) t.freq = Range(j["freq"], cx.At("freq"), 1, 20000);
    else if (pitched) cx.Fail("a \"freq\" in Hz for this wave");
    if (j.contains("attack")) t.attack = Number(j["attack"], cx.At("attack"), 0, t.duration);
    // Matters when no attack is given: the default must not outlast a very short tone.
    t.attack = std::min(t.attack, t.duration);
    if (j.contains("decay")) {
        t.decay = Number(j["decay"], cx.At("decay"), 0, t.duration);
        // The small margin absorbs float rounding when the two exactly fill the duration.
        if (t.attack + t.decay > t.duration + 1e-6f)
            cx.At("decay").Fail("attack + decay within the duration (" + Num(t.duration) + " s)");
    }
    if (j.contains("duty")) {
        if (t.wave != SynthWave::Square) cx.At("duty").Fail("no \"duty\" except on a square wave");
        t.duty = Number(j["duty"], cx.At("duty"), 0.05f, 0.95f);
    }
    if (j.contains("lowpass")) t.lowpass = Range(j["lowpass"], cx.At("lowpass"), 10, 20000);
    if (j.contains("highpass")) t.highpass = Range(j["highpass"], cx.At("highpass"), 10, 20000);
    if (j.contains("vibrato")) {
        const Json& v = j["vibrato"];
        CompileContext vc = cx.At("vibrato");
        if (!v.is_array() || v.size() != 2) vc.Fail("[rate Hz, depth semitones]");
        t.vibratoRate = Number(v[0], vc.At(size_t(0)), 0, 50);
        t.vibratoDepth = Number(v[1], vc.At(size_t(1)), 0, 12);
    }
    if (j.contains("density")) {
        if (t.wave != SynthWave::Crackle) cx.At("density").Fail("no \"density\" except on a crackle wave");
        t.density = Number(j["density"], cx.At("density"), 0.1f, 2000);
    }
    if (j.contains("seed")) {
        if (!j["seed"].is_number_unsigned()) cx.At("seed").Fail("a whole number of 0 or more");
        t.seed = j["seed"].get<uint32_t>();
    } else {
        // Seeding from the place in the file makes noise layers differ from each other while each
        // render stays the same. Moving a layer in the list changes its noise.
        t.seed = Fnv1a(cx.pointer);
    }
    return t;
}

SynthTone ParseRecipe(const Json& file, const std::string& path) {
    CompileContext cx{path, ""};
    if (!file.is_object() || !file.contains("synth")) cx.Fail("{\"synth\": {...}}");
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "synth") cx.At(it.key()).Fail("only \"synth\" at the top, not '" + it.key() + "'");
    return ParseTone(file["synth"], cx.At("synth"));
}

std::vector<float> Render(const SynthTone& tone, int rate) {
    std::vector<float> out(size_t(FramesOf(tone, rate)), 0.0f);
    RenderInto(tone, rate, 1, out, 0);
    // Layers are summed at full gain, so two peaks of 0.8 reach 1.6 and are cut to 1.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace Synth
