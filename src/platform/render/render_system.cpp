/*
 * Composes a frame from cameras, renderers and overlays. RenderFrame sorts the active renderers
 * once, then runs the same pass for each camera: first those with a target texture, then those on
 * the screen, which may take cached chunk pictures from a StaticPictures kept per camera id.
 * Overlays follow and the frame is presented. OnRender may skip a frame through the filter;
 * lastDrawn_ records this so that SaveScreenshot can draw it late.
 */
#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/draw.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/texture.h"
#include "platform/time/frame_profile.h"

RenderSystem& RenderSystem::Get() {
    static RenderSystem s;
    return s;
}

void RenderSystem::Install() { Engine::Get().AddSystem(&Get()); }
void RenderSystem::Uninstall() { Engine::Get().RemoveSystem(&Get()); }

int RenderSystem::AddOverlay(int order, std::function<void()> draw) {
    int id = nextOverlayId_++;
    // upper_bound lands behind entries of equal order, which keeps them in the order added: a new
    // 10 among 0, 10, 10, 20 goes just before the 20.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int v, const Overlay& x) { return v < x.order; });
    overlays_.insert(at, Overlay{id, order, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::OnRender() {
    if (wanted_ && !wanted_()) {
        lastDrawn_ = false;
        drawn_ = 0;
        return;
    }
    RenderFrame();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    // Calls RenderFrame rather than OnRender, since the filter would refuse the frame again.
    if (!lastDrawn_) RenderFrame();
    return Renderer::Get().SaveScreenshot(path);
}

void RenderSystem::RenderFrame() {
    FrameProfile::Scope timed(FramePart::Rendering);
    Renderer& target = Renderer::Get();
    drawn_ = 0;
    lastDrawn_ = target.ready();
    if (!target.ready()) return;
    target.RefreshSize();
    Draw::Reset();

    std::vector<Camera*> cameras = Camera::allCameras();
    // Stable, so cameras of equal depth keep their order in the list from one frame to the next.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    struct Entry {
        SortKey key;
        RenderComponent* r;
    };
    // Keys are worked out once per renderer, because each one looks up its layer by name and the
    // sort compares it many times.
    std::vector<Entry> order;
    order.reserve(RenderComponent::All().size());
    for (RenderComponent* r : RenderComponent::All())
        if (r->isActiveAndEnabled()) order.push_back({r->sortKey(), r});
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<SpriteMask*> masks = SpriteMask::Active();

    // Pictures of cameras that are gone go with them.
    redrawn_ = 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        bool live = std::any_of(cameras.begin(), cameras.end(), [&](Camera* c) { return c->GetInstanceID() == it->first; });
        // Turning cacheStatics off drops every camera's pictures here; they are built anew when it
        // is turned on again.
        it = live && cacheStatics ? std::next(it) : pictures_.erase(it);
    }
    // Both lists are shared by the passes to reuse their memory. BeginPass fills cached to match
    // seen by index; without pictures it may hold an earlier camera's flags, so pictures is tested
    // before cached[i] is read.
    std::vector<RenderComponent*> seen;
    std::vector<bool> cached;
    auto drawCamera = [&](Camera* cam, StaticPictures* pictures) {
        // A camera with other clear flags draws over what is already on its target.
        if (cam->clearFlags == CameraClearFlags::SolidColor) target.Clear(cam->backgroundColor);
        Affine2 view = cam->WorldToScreen();
        std::vector<MaskShape> shapes;
        for (SpriteMask* m : masks)
            if (cam->cullingMask & (1 << m->gameObject()->layer())) shapes.push_back(m->Shape(view));
        RenderContext cx(*cam, std::move(shapes));
        seen.clear();
        for (const Entry& e : order)
            if (cam->cullingMask & (1 << e.r->gameObject()->layer())) seen.push_back(e.r);
        if (pictures) pictures->BeginPass(*cam, seen, cached);
        for (size_t i = 0; i < seen.size(); i++) {
            if (pictures && cached[i]) pictures->DrawBand(*cam, *seen[i]);
            else seen[i]->Draw(cx);
            drawn_++;
        }
        // Geometry still waiting must go out before the render target changes, or it would land on
        // the next one.
        Draw::Flush();
        if (pictures) redrawn_ += pictures->redrawnLastPass();
    };
    // Cameras that draw into pictures go first, so the screen shows this frame's pictures.
    for (Camera* cam : cameras) {
        SDL_Texture* picture = cam->targetTexture ? cam->targetTexture->Native() : nullptr;
        // A camera whose picture cannot be made the target is skipped for this frame; the screen
        // loop below passes it over too, so it never draws onto the screen by mistake.
        if (!picture || SDL_SetRenderTarget(target.sdl(), picture) != 0) continue;
        drawCamera(cam, nullptr);
        SDL_SetRenderTarget(target.sdl(), nullptr);
    }
    bool screenCleared = false;
    for (Camera* cam : cameras) {
        if (cam->targetTexture) continue;
        StaticPictures* pictures = nullptr;
        if (cacheStatics) {
            auto& p = pictures_[cam->GetInstanceID()];
            if (!p) p = std::make_unique<StaticPictures>();
            pictures = p.get();
        }
        drawCamera(cam, pictures);
        screenCleared = true;
    }
    // With no camera on the screen, the last frame would otherwise remain under the overlays.
    if (!screenCleared) target.Clear(Color::black());
    FrameProfile::Get().current().spritesDrawn = drawn_;

    // An overlay may add or remove overlays; draw the ones there at the start.
    std::vector<Overlay> overlays = overlays_;
    for (auto& o : overlays) o.draw();
    Draw::Flush();
    target.Present();
}
