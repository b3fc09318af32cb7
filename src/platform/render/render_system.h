#pragma once
// Draws every frame in the loop's render phase: for each active camera, lowest depth first, the
// active renderers on the camera's layers in draw order (render_component.h), clipped by the sprite
// masks; then the overlays (the interface) in their order, in screen pixels; then shows the frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/static_pictures.h"
#include "platform/time/loop.h"

class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Get();
    // Adds the system to the engine loop (once).
    static void Install();
    static void Uninstall();

    void OnRender() override;
    // One frame onto the current target; nothing without a target.
    void RenderFrame();

    // Asked in the render phase whether this frame's picture will be looked at; frames it says no
    // to are not drawn (headless runs, which only look at screenshots). Null draws every frame.
    void SetFrameFilter(std::function<bool()> wanted) { wanted_ = std::move(wanted); }
    // Whether the target holds the picture of the last frame.
    bool lastFrameDrawn() const { return lastDrawn_; }
    // Saves the last frame's picture, drawing it first when the filter skipped it.
    bool SaveScreenshot(const std::string& path);

    // Overlays draw after the world with the immediate API (draw.h), lowest order first, then in
    // the order they were added. Returns an id for RemoveOverlay.
    int AddOverlay(int order, std::function<void()> draw);
    void RemoveOverlay(int id);

    // Renderers drawn in the last frame, summed over cameras.
    int drawnLastFrame() const { return drawn_; }
    // Whether renderers marked cacheStatic are drawn from cached chunk pictures (default on).
    bool cacheStatics = true;
    // Cached pictures drawn anew in the last frame, summed over cameras.
    int picturesRedrawnLastFrame() const { return redrawn_; }

private:
    RenderSystem() = default;
    struct Overlay {
        int id, order;
        std::function<void()> draw;
    };
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    int drawn_ = 0;
    std::function<bool()> wanted_;
    std::map<int, std::unique_ptr<StaticPictures>> pictures_;  // by camera
    int redrawn_ = 0;
    bool lastDrawn_ = false;
};
