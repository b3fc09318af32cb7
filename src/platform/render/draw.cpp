#include "platform/render/draw.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"

// Vertices go to SDL without copying field by field.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
struct Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Rect> clips;
    int sent = 0;
};
Batch& B() {
    static Batch b;
    return b;
}

void ApplyClip() {
    Batch& b = B();
    SDL_Renderer* r = Renderer::Get().sdl();
    if (!r) return;
    if (b.clips.empty()) SDL_RenderSetClipRect(r, nullptr);
    else SDL_RenderSetClipRect(r, &b.clips.back());
}

std::array<Vector2, 4> RectCorners(Rect r) {
    // Bottom-left, bottom-right, top-right, top-left of a screen rectangle (y down).
    return {{{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}}};
}

void Fan(std::span<const Vector2> points, Color color, bool fan) {
    if (points.size() < 3) return;
    Color32 c(color);
    std::vector<Vertex> v;
    v.reserve(points.size());
    for (auto& p : points) v.push_back({p, c, {0, 0}});
    std::vector<int> idx;
    if (fan) {
        for (size_t i = 1; i + 1 < points.size(); i++) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    } else {
        for (size_t i = 0; i + 2 < points.size(); i += 3) idx.insert(idx.end(), {int(i), int(i + 1), int(i + 2)});
    }
    Draw::Geometry(nullptr, v, idx);
}
}  // namespace

namespace Draw {
void Geometry(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    Renderer& r = Renderer::Get();
    if (!r.ready() || indices.empty()) return;
    SDL_Texture* native = texture ? texture->Native() : nullptr;
    if (texture && !native) return;
    Batch& b = B();
    if (native != b.texture) {
        Flush();
        b.texture = native;
    }
    int base = int(b.vertices.size());
    const auto* sv = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    b.vertices.insert(b.vertices.end(), sv, sv + vertices.size());
    b.indices.reserve(b.indices.size() + indices.size());
    for (int i : indices) b.indices.push_back(base + i);
}

std::array<Vertex, 4> QuadVertices(const std::array<Vector2, 4>& corners, Rect uv, Color32 c) {
    // v counts up in uv rectangles and down on the target.
    float u0 = uv.x, u1 = uv.xMax(), vb = 1.0f - uv.y, vt = 1.0f - uv.yMax();
    return {{{corners[0], c, {u0, vb}}, {corners[1], c, {u1, vb}}, {corners[2], c, {u1, vt}}, {corners[3], c, {u0, vt}}}};
}

void Quad(Texture* texture, Rect uv, const std::array<Vector2, 4>& corners, Color color) {
    Geometry(texture, QuadVertices(corners, uv, Color32(color)), QuadIndices);
}

void Quad(const Camera& camera, Texture* texture, Rect uv, const std::array<Vector2, 4>& corners, Color color) {
    Affine2 m = camera.WorldToScreen();
    Quad(texture, uv, {m.Apply(corners[0]), m.Apply(corners[1]), m.Apply(corners[2]), m.Apply(corners[3])}, color);
}

void Image(Texture* texture, Rect screen, Color color, Rect uv) { Quad(texture, uv, RectCorners(screen), color); }

void FillRect(Rect screen, Color color) {
    auto c = RectCorners(screen);
    Fan(c, color, true);
}

void FillPolygon(std::span<const Vector2> points, Color color) { Fan(points, color, true); }

void FillTriangles(std::span<const Vector2> points, Color color) { Fan(points, color, false); }

void Text(const TextTexture& text, Vector2 topLeft, Color tint) {
    if (!text.texture) return;
    Image(text.texture.get(), {topLeft.x, topLeft.y, float(text.width), float(text.height)}, tint);
}

void PushClip(Rect screen) {
    Flush();
    Batch& b = B();
    SDL_Rect r{int(std::floor(screen.x)), int(std::floor(screen.y)), 0, 0};
    r.w = std::max(0, int(std::ceil(screen.xMax())) - r.x);
    r.h = std::max(0, int(std::ceil(screen.yMax())) - r.y);
    if (!b.clips.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&b.clips.back(), &r, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    b.clips.push_back(r);
    ApplyClip();
}

void PopClip() {
    Batch& b = B();
    if (b.clips.empty()) return;
    Flush();
    b.clips.pop_back();
    ApplyClip();
}

Rect CurrentClip() {
    Batch& b = B();
    if (b.clips.empty()) return {0, 0, float(Renderer::Get().width()), float(Renderer::Get().height())};
    const SDL_Rect& r = b.clips.back();
    return {float(r.x), float(r.y), float(r.w), float(r.h)};
}

void Flush() {
    Batch& b = B();
    SDL_Renderer* r = Renderer::Get().sdl();
    if (r && !b.indices.empty()) {
        SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                           int(b.indices.size()));
        b.sent++;
    }
    b.vertices.clear();
    b.indices.clear();
}

void Reset() {
    Batch& b = B();
    b.vertices.clear();
    b.indices.clear();
    b.texture = nullptr;
    b.clips.clear();
    b.sent = 0;
    ApplyClip();
}

int BatchCount() { return B().sent; }
}  // namespace Draw
