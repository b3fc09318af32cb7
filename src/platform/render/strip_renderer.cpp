/*
 * Turns a run of points into one mesh of triangles. DrawStrip drops repeated points, measures the
 * distance to each joint, places a pair of vertices there and submits two triangles per segment in
 * a single call. WidthAt and ColorAt are asked once per joint, so both blend linearly between
 * joints. StripBounds takes its margin from the same widths.
 */
#include "platform/render/strip_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/enclosing_rect.h"
#include "platform/render/render_context.h"

namespace {
// Sharp corners keep at most this many half widths of miter.
constexpr float MiterLimit = 3;

Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }
}  // namespace

// Curve keys win over startWidth and endWidth; widthMultiplier scales the curve only.
float StripRenderer::WidthAt(float t) const {
    if (!widthCurve.keys.empty()) return widthCurve.Evaluate(t) * widthMultiplier;
    return Mathf::Lerp(startWidth, endWidth, t);
}

Color StripRenderer::ColorAt(float t) const {
    if (!colorGradient.keys.empty()) return colorGradient.Evaluate(t);
    return Color::Lerp(startColor, endColor, t);
}

void StripRenderer::DrawStrip(RenderContext& cx, std::span<const Vector2> input, bool loop) const {
    // Points that repeat their predecessor give no direction; drop them.
    std::vector<Vector2> p;
    p.reserve(input.size() + 1);
    for (Vector2 v : input)
        if (p.empty() || (v - p.back()).SqrMagnitude() > 1e-12f) p.push_back(v);
    if (loop && p.size() > 2 && (p.front() - p.back()).SqrMagnitude() <= 1e-12f) p.pop_back();
    if (p.size() < 2) return;
    // A, B, A given as a loop has just become A, B, which encloses nothing, so it is drawn as an
    // open segment.
    loop = loop && p.size() > 2;
    // A looped square has n = 4 but five entries in p. The fifth shares the first's place yet
    // needs its own vertices, because its t is 1 instead of 0. Both take p[n - 1] and p[1] as
    // neighbours, so the two ends meet in the same joint.
    size_t n = p.size();
    if (loop) p.push_back(p.front());  // the closing point, at t = 1

    std::vector<float> along(p.size(), 0);
    for (size_t i = 1; i < p.size(); i++) along[i] = along[i - 1] + Vector2::Distance(p[i - 1], p[i]);
    float total = std::max(along.back(), 1e-6f);

    const Affine2& view = cx.worldToScreen();
    std::vector<Vertex> v;
    v.reserve(p.size() * 2);
    for (size_t i = 0; i < p.size(); i++) {
        // Joint i sits between the segment coming in and the one going out.
        bool first = i == 0, last = i + 1 == p.size();
        Vector2 prev = first ? (loop ? p[n - 1] : p[i]) : p[i - 1];
        Vector2 next = last ? (loop ? p[1] : p[i]) : p[i + 1];
        Vector2 nIn = Perp((p[i] - prev).Normalized()), nOut = Perp((next - p[i]).Normalized());
        // At an open end prev or next is the point itself and gives no direction, so the only real
        // segment supplies both normals.
        if (nIn.SqrMagnitude() == 0) nIn = nOut;
        if (nOut.SqrMagnitude() == 0) nOut = nIn;
        Vector2 m = (nIn + nOut).Normalized();
        if (m.SqrMagnitude() == 0) m = nIn;  // a full turn back
        float t = along[i] / total;
        float half = WidthAt(t) * 0.5f;
        // Moving along the bisector m by half / cos(half the turn) keeps the edges parallel to the
        // segments: a 90 degree turn gives a dot of 0.707 and a length of 1.41 half widths. The
        // floor of 1/3 stops sharp turns from shooting out further than 3.
        float len = half / std::max(Vector2::Dot(m, nIn), 1.0f / MiterLimit);
        Color32 c(ColorAt(t));
        v.push_back({view.Apply(p[i] + m * len), c, {t, 0}});
        v.push_back({view.Apply(p[i] - m * len), c, {t, 1}});
    }
    std::vector<int> idx;
    idx.reserve((p.size() - 1) * 6);
    for (int i = 0; i + 1 < int(p.size()); i++) {
        // Joint i owns vertices 2i and 2i + 1, so segment 0 becomes 0, 1, 2 and 1, 3, 2.
        int a = 2 * i;
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    cx.Submit(*this, nullptr, v, idx);
}

Bounds StripRenderer::StripBounds(std::span<const Vector2> points, float z) const {
    if (points.empty()) return {transform()->position(), {}};
    float half = std::max(WidthAt(0), WidthAt(1)) * 0.5f;
    // A curve may be widest between its ends: keys of 0, 2, 0 with multiplier 1 need a margin of
    // 1, not 0.
    for (const CurveKey& k : widthCurve.keys) half = std::max(half, k.value * widthMultiplier * 0.5f);
    return ToBounds(EnclosingRect(points), z, half);
}

REFLECT(StripRenderer, RenderComponent, FIELD(startWidth), FIELD(endWidth), FIELD(widthCurve), FIELD(widthMultiplier),
        FIELD(startColor), FIELD(endColor), FIELD(colorGradient));
