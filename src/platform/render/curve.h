#pragma once
// Values that change along a line or over a particle's life, and random ranges for particles.
//
// Authoring: a Curve is a number (constant) or [[t, value], ...]; a Gradient a colour or
// [[t, colour], ...]; a FloatRange a number or [min, max]; a ColorRange a colour or [colour, colour].
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/reflect.h"

struct CurveKey {
    float time = 0, value = 0;
    bool operator==(const CurveKey&) const = default;
};

// Piecewise linear through its keys (sorted by time), flat beyond the ends; 1 without keys, so an
// empty curve leaves what it multiplies alone.
struct Curve {
    std::vector<CurveKey> keys;
    float Evaluate(float t) const;
    static Curve Constant(float v) { return {{{0, v}}}; }
    static Curve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }
    bool operator==(const Curve&) const = default;
};

struct GradientKey {
    float time = 0;
    Color color;
    bool operator==(const GradientKey&) const = default;
};

// Piecewise linear blend of colours (alpha included); white without keys.
struct Gradient {
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const;
    static Gradient Linear(Color from, Color to) { return {{{0, from}, {1, to}}}; }
    bool operator==(const Gradient&) const = default;
};

// A value drawn uniformly between min and max from the engine's random source.
struct FloatRange {
    float min = 0, max = 0;
    float Sample() const;
    bool operator==(const FloatRange&) const = default;
};

// A colour blended at a uniformly drawn point between two colours.
struct ColorRange {
    Color min = Color::white(), max = Color::white();
    Color Sample() const;
    bool operator==(const ColorRange&) const = default;
};

namespace reflect {
template <> struct Codec<Curve> {
    static Setter<Curve> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Curve& c);
};
template <> struct Codec<Gradient> {
    static Setter<Gradient> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Gradient& g);
};
template <> struct Codec<FloatRange> {
    static Setter<FloatRange> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const FloatRange& r);
};
template <> struct Codec<ColorRange> {
    static Setter<ColorRange> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const ColorRange& r);
};
}  // namespace reflect
