#include "platform/render/draw.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/cpu_blend.h"
#include "platform/render/prescaled.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"

// Vertices go to SDL without copying field by field.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
// The software rasteriser multiplies a texel coordinate by a triangle's doubled area, counted in
// half pixels, in 32-bit integers; past the range it reads outside the texture. Stay well inside.
constexpr double SoftwareAreaLimit = 1u << 30;

uint8_t LerpByte(uint8_t a, uint8_t b, float t) { return uint8_t(float(a) + (float(b) - float(a)) * t + 0.5f); }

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

// A kept copy drawn 1:1 straight onto the screen's pixels, when it is tinted and its pixels are
// kept (see-through pictures, and small turned ones, drawn upright from their turned copy): the
// renderer's own tinted blend is slowest there, and ours gives its very bytes.
bool BlendOnScreen(const Prescaled::Kept& kept, const SDL_FRect& dst, Color32 c) {
    if (!kept.pixels || c == Color32(255, 255, 255, 255)) return false;
    SDL_Surface* screen = Renderer::Get().cpuScreen();
    if (!screen) return false;
    SDL_RenderFlush(Renderer::Get().sdl());
    CpuBlend::Clip clip{0, 0, screen->w, screen->h};
    if (!B().clips.empty()) {
        const SDL_Rect& r = B().clips.back();
        clip = {r.x, r.y, r.x + r.w, r.y + r.h};
    }
    CpuBlend::Pixels target{static_cast<uint32_t*>(screen->pixels), screen->pitch / 4, screen->w, screen->h,
                            screen->format->format == SDL_PIXELFORMAT_ARGB8888};
    CpuBlend::Tinted(target, clip, kept.pixels, int(dst.w), int(dst.h), int(dst.x), int(dst.y), c);
    return true;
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

// A picture quad as one blit: its destination, turn (clockwise degrees) and mirroring. False when the
// corners are not a rectangle.
bool AsBlit(const std::array<Vector2, 4>& c, SDL_FRect& dst, double& angle, int& flip) {
    Vector2 ex = c[1] - c[0], ey = c[3] - c[0];
    float w = ex.Magnitude(), h = ey.Magnitude();
    if (w < 1e-4f || h < 1e-4f) return false;
    if ((c[2] - (c[1] + ey)).SqrMagnitude() > 1e-4f * (w * w + h * h)) return false;
    if (std::fabs(Vector2::Dot(ex, ey)) > 1e-4f * w * h) return false;
    // The picture's up is a quarter turn anticlockwise from its right on a y-down screen; the
    // other way round it is mirrored top to bottom.
    flip = ex.x * ey.y - ex.y * ey.x > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    angle = std::atan2(ex.y, ex.x) * Mathf::Rad2Deg;
    // Half turns are flips both ways, which blit without the slow turning path.
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
        angle = 0;
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    } else if (std::fabs(angle) < 1e-3) {
        angle = 0;
    }
    Vector2 mid = (c[0] + c[2]) * 0.5f;
    dst = {mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
    return true;
}

// Draws the picture rectangle as a blit; false (nothing drawn) when the corners are no rectangle.
bool Blit(Texture* texture, SDL_Texture* native, Rect uv, const std::array<Vector2, 4>& corners, Color32 c) {
    SDL_FRect dst;
    double angle;
    int flip;
    if (!AsBlit(corners, dst, angle, flip)) return false;
    float tw = float(texture->width()), th = float(texture->height());
    SDL_Rect src{int(std::lround(uv.x * tw)), int(std::lround((1.0f - uv.yMax()) * th)), 0, 0};
    src.w = int(std::lround(uv.xMax() * tw)) - src.x;
    src.h = int(std::lround((1.0f - uv.y) * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return true;
    if (angle == 0) {
        // Upright pieces snap their edges to whole pixels, so neighbours (the nine parts of a sliced
        // picture) meet without a gap or a doubled line.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        if (dst.w <= 0 || dst.h <= 0) return true;
    }
    Draw::Flush();
    // The renderer takes whole pixels of the destination's size, as a stretched copy must have.
    angle = Prescaled::KeptTurn(*texture, int(dst.w), int(dst.h), angle);
    Prescaled::Kept kept = Prescaled::Find(*texture, native, src, int(dst.w), int(dst.h), angle, flip);
    if (kept.turned) {
        // Turned and mirrored in the copy already: drawn upright, centred where the picture goes.
        float mx = dst.x + dst.w * 0.5f, my = dst.y + dst.h * 0.5f;
        dst = {std::round(mx - float(kept.width) * 0.5f), std::round(my - float(kept.height) * 0.5f),
               float(kept.width), float(kept.height)};
        angle = 0;
        flip = SDL_FLIP_NONE;
    }
    if (angle == 0 && flip == SDL_FLIP_NONE && BlendOnScreen(kept, dst, c)) {
        B().sent++;
        return true;
    }
    SDL_Texture* drawn = kept.picture;
    const SDL_Rect* part = drawn ? nullptr : &src;
    if (!drawn) drawn = native;
    SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(drawn, c.a);
    // Blending an opaque picture changes nothing but takes the rasteriser's slowest path. A turned
    // copy has clear corners.
    bool opaque = texture->opaque() && c.a == 255 && !kept.turned;
    SDL_SetTextureBlendMode(drawn, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(Renderer::Get().sdl(), drawn, part, &dst, angle, nullptr, SDL_RendererFlip(flip));
    B().sent++;
    return true;
}

// Two triangles that together show an upright part of the texture on a rectangle in one colour,
// split along a diagonal, are a picture: blitted, exact to the texel. False when they are not.
bool BlitPair(Texture* texture, SDL_Texture* native, std::span<const Vertex> v, const int* idx) {
    const Vertex* corner[4] = {};
    int count = 0;
    int shared = 0;
    for (int k = 0; k < 6; k++) {
        const Vertex* p = &v[size_t(idx[k])];
        bool seen = false;
        for (int m = 0; m < count; m++) seen |= corner[m] == p;
        if (seen) {
            shared += k >= 3;
            continue;
        }
        if (count == 4) return false;
        corner[count++] = p;
    }
    if (count != 4 || shared != 2) return false;
    float u0 = corner[0]->uv.x, u1 = u0, vt = corner[0]->uv.y, vb = vt;
    for (const Vertex* p : corner) {
        if (!(p->color == corner[0]->color)) return false;
        u0 = std::min(u0, p->uv.x), u1 = std::max(u1, p->uv.x);
        vt = std::min(vt, p->uv.y), vb = std::max(vb, p->uv.y);
    }
    // Each corner of the uv rectangle exactly once: bottom-left, bottom-right, top-right, top-left.
    const Vertex* at[4] = {};
    for (const Vertex* p : corner) {
        bool left = p->uv.x == u0, right = p->uv.x == u1, top = p->uv.y == vt, bottom = p->uv.y == vb;
        if (left == right || top == bottom) return false;
        int slot = bottom ? (left ? 0 : 1) : (right ? 2 : 3);
        if (at[slot]) return false;
        at[slot] = p;
    }
    // The shared edge must be a diagonal, or the triangles fold over one side.
    auto isShared = [&](const Vertex* p) {
        bool in1 = false, in2 = false;
        for (int k = 0; k < 3; k++) in1 |= &v[size_t(idx[k])] == p, in2 |= &v[size_t(idx[k + 3])] == p;
        return in1 && in2;
    };
    if (!((isShared(at[0]) && isShared(at[2])) || (isShared(at[1]) && isShared(at[3])))) return false;
    std::array<Vector2, 4> corners{at[0]->position, at[1]->position, at[2]->position, at[3]->position};
    return Blit(texture, native, {u0, 1.0f - vb, u1 - u0, vb - vt}, corners, at[0]->color);
}

double DoubledArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    Vector2 ab = b.position - a.position, ac = c.position - a.position;
    return std::fabs(double(ab.x) * ac.y - double(ab.y) * ac.x);
}

// The same from either end, so neighbours split at one point and leave no crack between them.
Vertex Midpoint(const Vertex& a, const Vertex& b) {
    auto avg = [](uint8_t x, uint8_t y) { return uint8_t((unsigned(x) + unsigned(y) + 1) / 2); };
    return {(a.position + b.position) * 0.5f,
            {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b), avg(a.color.a, b.color.a)},
            (a.uv + b.uv) * 0.5f};
}

// Appends a triangle cut into 4^depth by its edge midpoints.
void AppendSplit(const Vertex& a, const Vertex& b, const Vertex& c, int depth, std::vector<SDL_Vertex>& out) {
    if (depth == 0) {
        for (const Vertex* v : {&a, &b, &c}) out.push_back(*reinterpret_cast<const SDL_Vertex*>(v));
        return;
    }
    Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    AppendSplit(a, ab, ca, depth - 1, out);
    AppendSplit(ab, b, bc, depth - 1, out);
    AppendSplit(ca, bc, c, depth - 1, out);
    AppendSplit(ab, bc, ca, depth - 1, out);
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

Vertex LerpVertex(const Vertex& a, const Vertex& b, float t) {
    return {Vector2::LerpUnclamped(a.position, b.position, t),
            {LerpByte(a.color.r, b.color.r, t), LerpByte(a.color.g, b.color.g, t), LerpByte(a.color.b, b.color.b, t),
             LerpByte(a.color.a, b.color.a, t)},
            Vector2::LerpUnclamped(a.uv, b.uv, t)};
}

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
    if (native && r.software()) {
        // The rasteriser works in half pixels, so its doubled area is four times ours. One depth of
        // splitting for the whole call keeps shared edges shared.
        double texels = double(std::max(texture->width(), texture->height())), worst = 0;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            worst = std::max(worst, DoubledArea(vertices[size_t(indices[t])], vertices[size_t(indices[t + 1])],
                                                vertices[size_t(indices[t + 2])]) * 4 * texels);
        int depth = 0;
        for (double a = worst; a >= SoftwareAreaLimit && depth < 8; a /= 4) depth++;
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            if (t + 5 < indices.size() && BlitPair(texture, native, vertices, &indices[t])) {
                t += 3;
                continue;
            }
            size_t first = b.vertices.size();
            AppendSplit(vertices[size_t(indices[t])], vertices[size_t(indices[t + 1])],
                        vertices[size_t(indices[t + 2])], depth, b.vertices);
            for (size_t i = first; i < b.vertices.size(); i++) b.indices.push_back(int(i));
        }
        return;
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

void Copy(SDL_Texture* texture, Rect part, Vector2 at, bool blend) {
    SDL_Renderer* r = Renderer::Get().sdl();
    if (!r || !texture) return;
    Flush();
    SDL_Rect src{int(part.x), int(part.y), int(part.width), int(part.height)};
    SDL_Rect dst{int(at.x), int(at.y), src.w, src.h};
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, texture, &src, &dst);
    B().sent++;
}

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
        if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);  // vertex colours may fade it
        SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                           int(b.indices.size()));
        b.sent++;
    }
    b.vertices.clear();
    b.indices.clear();
}

void Reset() {
    Prescaled::NextFrame();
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
