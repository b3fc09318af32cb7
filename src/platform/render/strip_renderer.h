#pragma once
// The common part of line and trail renderers: a strip of triangles along a run of points, its
// width and colour changing from the start (t = 0) to the end (t = 1) by distance along the run.
#include <span>
#include <vector>

#include "platform/render/curve.h"
#include "platform/render/render_component.h"

class StripRenderer : public RenderComponent {
public:
    float startWidth = 0.1f, endWidth = 0.1f;
    Curve widthCurve;            // when it has keys: the width along the strip, times widthMultiplier
    float widthMultiplier = 1;
    Color startColor = Color::white(), endColor = Color::white();
    Gradient colorGradient;      // when it has keys: the colour along the strip

    float WidthAt(float t) const;
    Color ColorAt(float t) const;

protected:
    // Draws the strip through world points; a loop closes back to the first point.
    void DrawStrip(RenderContext& cx, std::span<const Vector2> points, bool loop) const;
    Bounds StripBounds(std::span<const Vector2> points, float z) const;
};
