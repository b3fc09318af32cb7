#pragma once
// What a renderer draws through during one camera's pass: the camera's mapping from world units
// to screen pixels and the sprite masks of the frame.
#include <array>
#include <span>
#include <vector>

#include "platform/render/draw.h"
#include "platform/render/render_component.h"

class Camera;

// A mask as the pass sees it: its outline on screen and the band of draw order it clips.
struct MaskShape {
    std::array<Vector2, 4> screen;
    bool customRange = false;
    SortKey back, front;  // renderers after back, up to and including front (layer and order)
    bool Covers(const SortKey& k) const;
};

class RenderContext {
public:
    RenderContext(const Camera& camera, std::vector<MaskShape> masks);
    // Drawing through the camera's eyes onto another target of the given size (a cached picture).
    RenderContext(const Camera& camera, const Affine2& worldToTarget, Vector2 targetSize);

    const Camera& camera() const { return camera_; }
    const Affine2& worldToScreen() const { return worldToScreen_; }
    // Triangles in screen pixels for renderer `r`: dropped when off screen, clipped by the masks
    // that apply to it.
    void Submit(const RenderComponent& r, Texture* texture, std::span<const Vertex> vertices,
                std::span<const int> indices);
    // A picture on the rectangle `local`, placed on screen by `toScreen`; uv as in Sprite::uvRect.
    void SubmitQuad(const RenderComponent& r, Texture* texture, const Affine2& toScreen, Rect local, Rect uv,
                    Color32 color);

private:
    bool OffScreen(std::span<const Vertex> vertices) const;
    void SubmitMasked(const RenderComponent& r, Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices);
    const Camera& camera_;
    Affine2 worldToScreen_;
    Rect screen_;
    std::vector<MaskShape> masks_;
};
