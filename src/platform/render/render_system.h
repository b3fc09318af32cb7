#pragma once
// Draws every frame in the loop's render phase: for each active camera, lowest depth first, the
// active renderers on the camera's layers in draw order (render_component.h), clipped by the sprite
// masks; then the overlays (the interface) in their order, in screen pixels; then shows the frame.
#include <functional>
#include <vector>

#include "platform/time/loop.h"

class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Get();
    // Adds the system to the engine loop (once).
    static void Install();
    static void Uninstall();

    void OnRender() override { RenderFrame(); }
    // One frame onto the current target; nothing without a target.
    void RenderFrame();

    // Overlays draw after the world with the immediate API (draw.h), lowest order first, then in
    // the order they were added. Returns an id for RemoveOverlay.
    int AddOverlay(int order, std::function<void()> draw);
    void RemoveOverlay(int id);

    // Renderers drawn in the last frame, summed over cameras.
    int drawnLastFrame() const { return drawn_; }

private:
    RenderSystem() = default;
    struct Overlay {
        int id, order;
        std::function<void()> draw;
    };
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    int drawn_ = 0;
};
