/*
 * Samples keyed curves, gradients and random ranges, and converts all four to and from JSON. Both
 * keyed types evaluate through one template that needs keys in time order: the JSON reader sorts
 * them, while keys filled in from code must already be in order. Compile parses once and returns a
 * setter holding the finished value, so applying it reads no JSON.
 */
#include "platform/render/curve.h"

#include <algorithm>

#include "platform/base/random.h"

namespace {
// Index of the first key after t, for keys sorted by time.
template <typename K> size_t UpperKey(const std::vector<K>& keys, float t) {
    return size_t(std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; }) -
                  keys.begin());
}

// Blends the two keys around t. With keys (0, 10) and (2, 20), t = 0.5 finds index 1 and u = 0.25,
// giving 12.5 for a linear blend.
template <typename K, typename V, typename Lerp>
V EvaluateKeys(const std::vector<K>& keys, float t, V none, V K::*value, Lerp lerp) {
    if (keys.empty()) return none;
    size_t i = UpperKey(keys, t);
    if (i == 0) return keys.front().*value;
    // Reached from the last key's time onward, so keys[i] below is always a real key.
    if (i == keys.size()) return keys.back().*value;
    const K& a = keys[i - 1];
    const K& b = keys[i];
    float span = b.time - a.time;
    // Sorted keys give a.time <= t < b.time here, so two keys of equal time are never blended with
    // each other; the test on span guards the division.
    return lerp(a.*value, b.*value, span > 0 ? (t - a.time) / span : 1.0f);
}

Color ReadColor(const Json& j, reflect::CompileContext& cx) {
    Color c;
    if (!reflect::ParseColor(j, c)) cx.Fail("expected a colour: [r, g, b(, a)] or \"#rrggbb(aa)\"");
    return c;
}

// A list of [time, x] pairs, sorted by time once read.
template <typename K, typename Read>
std::vector<K> ReadKeys(const Json& j, reflect::CompileContext& cx, Read read) {
    std::vector<K> keys;
    for (size_t i = 0; i < j.size(); i++) {
        reflect::CompileContext at = cx.At(i);
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) at.Fail("expected [time, value]");
        reflect::CompileContext v = at.At(size_t(1));
        keys.push_back(K{k[0].get<float>(), read(k[1], v)});
    }
    // Stable, because the written order of keys with equal times sets the direction of a jump:
    // [[0, 0], [1, 0], [1, 5], [2, 5]] stays 0 before t = 1 and is 5 from there on.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    return keys;
}

// The setter owns its copy of v, so it does not depend on the JSON, and it gives every target the
// same value.
template <typename T> reflect::Setter<T> Constant(T v) {
    return [v](T& dst, reflect::InstanceContext&) { dst = v; };
}

// Two colours side by side, as opposed to one colour written as numbers.
bool IsColorPair(const Json& j) { return j.is_array() && j.size() == 2 && !j[0].is_number(); }
}  // namespace

float Curve::Evaluate(float t) const {
    return EvaluateKeys(keys, t, 1.0f, &CurveKey::value, [](float a, float b, float u) { return a + (b - a) * u; });
}

Color Gradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, Color::white(), &GradientKey::color,
                        [](Color a, Color b, float u) { return Color::LerpUnclamped(a, b, u); });
}

float FloatRange::Sample() const { return min == max ? min : Random::Range(min, max); }

// One draw blends all channels together, so a sample lies on the line between the two colours.
Color ColorRange::Sample() const { return min == max ? min : Color::LerpUnclamped(min, max, Random::Value()); }

namespace reflect {
Setter<Curve> Codec<Curve>::Compile(const Json& j, CompileContext& cx) {
    // Becomes a single key at time 0, which Evaluate returns on both sides of it.
    if (j.is_number()) return Constant(Curve::Constant(j.get<float>()));
    if (!j.is_array()) cx.Fail("expected a number or [[time, value], ...]");
    auto keys = ReadKeys<CurveKey>(j, cx, [](const Json& v, CompileContext& c) {
        if (!v.is_number()) c.Fail("expected a number");
        return v.get<float>();
    });
    return Constant(Curve{keys});
}

Json Codec<Curve>::Dump(const Curve& c) {
    Json a = Json::array();
    for (auto& k : c.keys) a.push_back(Json::array({k.time, k.value}));
    return a;
}

Setter<Gradient> Codec<Gradient>::Compile(const Json& j, CompileContext& cx) {
    Color single;
    // Tried before the key list, since a colour may be an array too.
    if (ParseColor(j, single)) return Constant(Gradient{{{0, single}}});
    if (!j.is_array()) cx.Fail("expected a colour or [[time, colour], ...]");
    return Constant(Gradient{ReadKeys<GradientKey>(j, cx, ReadColor)});
}

Json Codec<Gradient>::Dump(const Gradient& g) {
    Json a = Json::array();
    for (auto& k : g.keys) a.push_back(Json::array({k.time, Codec<Color>::Dump(k.color)}));
    return a;
}

Setter<FloatRange> Codec<FloatRange>::Compile(const Json& j, CompileContext& cx) {
    if (j.is_number()) return Constant(FloatRange{j.get<float>(), j.get<float>()});
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        cx.Fail("expected a number or [min, max]");
    return Constant(FloatRange{j[0].get<float>(), j[1].get<float>()});
}

Json Codec<FloatRange>::Dump(const FloatRange& r) {
    // Equal ends collapse to one number, which Compile expands to both ends again.
    if (r.min == r.max) return r.min;
    return Json::array({r.min, r.max});
}

Setter<ColorRange> Codec<ColorRange>::Compile(const Json& j, CompileContext& cx) {
    if (IsColorPair(j)) {
        CompileContext a = cx.At(size_t(0)), b = cx.At(size_t(1));
        return Constant(ColorRange{ReadColor(j[0], a), ReadColor(j[1], b)});
    }
    Color c = ReadColor(j, cx);
    return Constant(ColorRange{c, c});
}

Json Codec<ColorRange>::Dump(const ColorRange& r) {
    if (r.min == r.max) return Codec<Color>::Dump(r.min);
    return Json::array({Codec<Color>::Dump(r.min), Codec<Color>::Dump(r.max)});
}
}  // namespace reflect
