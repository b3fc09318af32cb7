#pragma once
// Immediate drawing on the render target, in screen pixels ((0, 0) top-left, y down). World
// renderers and the interface toolkit both end here; consecutive draws with the same texture go to
// the target as one batch. Screen rectangles are {x, y, width, height} with (x, y) the top-left.
//
// The interface draws from an overlay (RenderSystem::AddOverlay), after every world camera:
//   Draw::FillRect({10, 10, 200, 40}, Color{0, 0, 0, 0.5f});
//   Draw::PushClip({10, 10, 200, 40});
//   Draw::Text(*TextCache::Get(font, 18, "Hello", Color::white()), {16, 18});
//   Draw::PopClip();
#include <array>
#include <cstddef>
#include <span>

#include "platform/base/math.h"
#include "platform/render/texture.h"

class Camera;
struct SDL_Texture;
struct TextTexture;

// One corner of a triangle. uv is a fraction of the texture with v = 0 at its top row, as the
// target stores pictures (sprite rectangles count v upward; Draw::Quad converts).
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};
// Position, colour and uv blended between two vertices.
Vertex LerpVertex(const Vertex& a, const Vertex& b, float t);

namespace Draw {
// The corners of a picture as vertices (bottom-left, bottom-right, top-right, top-left), uv as in
// Quad, and the two triangles over them.
std::array<Vertex, 4> QuadVertices(const std::array<Vector2, 4>& corners, Rect uv, Color32 color);
inline constexpr std::array<int, 6> QuadIndices{0, 1, 2, 0, 2, 3};

// Triangles given by indices into vertices; a null texture fills with the vertex colours. On a
// software target, pairs of triangles that show an upright part of the texture on a rectangle (a
// picture, turned or mirrored or not) go out as blits, exact to the texel; other textured triangles
// too large for its fixed-point rasteriser are split first.
void Geometry(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
// A picture on four corners, in the order bottom-left, bottom-right, top-right, top-left of the
// picture; uv is the part of the texture to show as fractions, v up (Sprite::uvRect).
void Quad(Texture* texture, Rect uv, const std::array<Vector2, 4>& corners, Color color);
// The same with corners in world units, placed through a camera.
void Quad(const Camera& camera, Texture* texture, Rect uv, const std::array<Vector2, 4>& corners, Color color);
// A picture filling a screen rectangle.
void Image(Texture* texture, Rect screen, Color color = Color::white(), Rect uv = {0, 0, 1, 1});
void FillRect(Rect screen, Color color);
// Part of a texture of the target itself (a render target), in whole pixels from its top-left,
// copied as it is with its top-left at `at`; blended over what is there or replacing it.
void Copy(SDL_Texture* texture, Rect part, Vector2 at, bool blend);
// A convex polygon, as a fan from its first point.
void FillPolygon(std::span<const Vector2> points, Color color);
// Every three points one triangle.
void FillTriangles(std::span<const Vector2> points, Color color);
// A text picture with its top-left corner at `topLeft`, tinted.
void Text(const TextTexture& text, Vector2 topLeft, Color tint = Color::white());

// Clipping: drawing stays inside the intersection of the pushed rectangles until they are popped.
void PushClip(Rect screen);
void PopClip();
// The current clip rectangle, or the whole target when nothing is pushed.
Rect CurrentClip();

// Sends the pending batch to the target (the render system does at the end of each pass).
void Flush();
// Drops pending geometry and clip rectangles (a new frame or a new target).
void Reset();
// Calls sent to the target since the last Reset (triangle batches and blits).
int BatchCount();
}  // namespace Draw
