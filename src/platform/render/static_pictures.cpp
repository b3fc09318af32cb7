/*
 * Draws unchanging renderers into shared textures and copies those to the screen until something
 * in them changes. BeginPass must run first: it sorts the cacheable renderers into chunks by
 * layer, order and grid cell, marks changed chunks dirty and reports in cached which renderers a
 * chunk covers. DrawBand then copies the chunks of one layer and order, calling Redraw for those
 * in view that are dirty or have no picture.
 */
#include "platform/render/static_pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/render/camera.h"
#include "platform/render/draw.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer.h"

// Layer and order come first, so all chunks of one band sit side by side in the map and DrawBand
// can walk them as one range.
bool StaticPictures::Key::operator<(const Key& o) const {
    return std::tie(layer, order, cx, cy) < std::tie(o.layer, o.order, o.cx, o.cy);
}

StaticPictures::~StaticPictures() {
    for (auto& [key, k] : chunks_) Release(k);
}

void StaticPictures::Release(Chunk& k) {
    // A picture of a closed target went away with it.
    if (k.picture && generation_ == Renderer::Get().generation()) SDL_DestroyTexture(k.picture);
    k.picture = nullptr;
}

void StaticPictures::BeginPass(const Camera& camera, std::span<RenderComponent* const> renderers,
                               std::vector<bool>& cached) {
    cached.assign(renderers.size(), false);
    drawnBands_.clear();
    redrawn_ = 0;
    view_ = camera.WorldToScreen();
    float scale = view_.a;
    bool upright = std::fabs(view_.b) < 1e-6f && std::fabs(view_.c) < 1e-6f && scale > 0;
    // Zoomed far in, a chunk's picture would outgrow what is worth keeping.
    bool usable = upright;
    // Only the fraction of the camera offset affects how pixels land. Panning from 10.25 to 13.25
    // keeps .25, so the pictures stay valid and DrawBand just shifts them by 13 instead of 10.
    float fx = view_.tx - std::floor(view_.tx), fy = view_.ty - std::floor(view_.ty);
    uint64_t generation = Renderer::Get().generation();
    if (generation != generation_) {
        // The pointers must be cleared before generation_ is updated; afterwards Release would
        // take them for live textures and destroy them a second time.
        for (auto& [key, k] : chunks_) k.picture = nullptr;  // gone with the old target
        generation_ = generation;
    }
    bool moved = scale != scale_ || fx != fracX_ || fy != fracY_;
    scale_ = scale, fracX_ = fx, fracY_ = fy;
    for (auto& [key, k] : chunks_) {
        k.members.clear();
        k.slots.clear();
        k.seen = false;
        if (moved) k.dirty = true;
    }
    // A turned, skewed or mirrored view cannot reuse upright pictures, so everything is released
    // and cached stays false for all renderers.
    if (!usable) {
        for (auto& [key, k] : chunks_) Release(k);
        chunks_.clear();
        return;
    }
    for (size_t i = 0; i < renderers.size(); i++) {
        RenderComponent* r = renderers[i];
        uint64_t signature = 0;
        if (!r->cacheStatic || !r->PictureSignature(signature)) continue;
        Bounds b = r->bounds();
        Rect box{b.center.x - b.extents.x, b.center.y - b.extents.y, 2 * b.extents.x, 2 * b.extents.y};
        SortKey s = r->sortKey();
        // Cells go by the centre of the bounds, rounded down, so a centre just below zero falls in
        // cell -1. Bounds may reach over the cell's edge; k.world grows to hold them.
        Key key{s.layer, s.order, int64_t(std::floor(b.center.x / kChunkSize)), int64_t(std::floor(b.center.y / kChunkSize))};
        Chunk& k = chunks_[key];
        if (!k.seen) {
            k.seen = true;
            k.world = box;
        } else {
            float x0 = std::min(k.world.x, box.x), y0 = std::min(k.world.y, box.y);
            k.world = {x0, y0, std::max(k.world.xMax(), box.xMax()) - x0, std::max(k.world.yMax(), box.yMax()) - y0};
        }
        k.members.push_back(r);
        k.slots.push_back(i);
        // dirty stays set until Redraw clears it, so a change made while the chunk is out of view
        // is not lost.
        if (signature != r->cachedSignature_) k.dirty = true;
        r->cachedSignature_ = signature;
        cached[i] = true;
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Chunk& k = it->second;
        float side = std::max(k.world.width, k.world.height) * scale;
        if (k.members.empty() || side > float(kMaxPicturePixels)) {
            // The renderers of a chunk that is too large are handed back by clearing their flags
            // in cached.
            for (size_t slot : k.slots) cached[slot] = false;
            Release(k);
            it = chunks_.erase(it);
            continue;
        }
        // Catches renderers that joined, left or changed order, which the signatures alone do not
        // show.
        if (k.members != k.drawnWith) k.dirty = true;
        ++it;
    }
}

void StaticPictures::DrawBand(const Camera& camera, const RenderComponent& r) {
    SortKey s = r.sortKey();
    std::pair band{s.layer, s.order};
    // Several renderers share a band, but its chunks may be drawn only once per pass.
    if (std::find(drawnBands_.begin(), drawnBands_.end(), band) != drawnBands_.end()) return;
    drawnBands_.push_back(band);
    Rect view = camera.ViewRect();
    int shiftX = int(std::floor(view_.tx)), shiftY = int(std::floor(view_.ty));
    auto from = chunks_.lower_bound(Key{s.layer, s.order, INT64_MIN, INT64_MIN});
    for (auto it = from; it != chunks_.end() && it->first.layer == s.layer && it->first.order == s.order; ++it) {
        Chunk& k = it->second;
        if (k.world.xMax() < view.x || k.world.x > view.xMax() || k.world.yMax() < view.y || k.world.y > view.yMax())
            continue;
        if (k.dirty || !k.picture) Redraw(camera, k);
        if (!k.picture) continue;
        // Runs of bands alike go out as one copy of each part: blended left, solid middle, blended right.
        for (size_t band = 0; band < k.solid.size();) {
            size_t end = band + 1;
            while (end < k.solid.size() && k.solid[end] == k.solid[band]) end++;
            int top = int(band) * kBandRows, rows = std::min(k.height, int(end) * kBandRows) - top;
            auto [first, last] = k.solid[band];
            // An empty run moves both cuts to the right edge, so the whole width becomes the
            // blended left part. With a solid run {10, 50} in a width of 64, the parts are 0-10,
            // 10-50 and 50-64.
            if (first == last) first = last = k.width;
            int cuts[4] = {0, first, last, k.width};
            for (int part = 0; part < 3; part++)
                if (cuts[part + 1] > cuts[part])
                    Draw::Copy(k.picture, {float(cuts[part]), float(top), float(cuts[part + 1] - cuts[part]), float(rows)},
                               {float(k.x + shiftX + cuts[part]), float(k.y + shiftY + top)}, part != 1);
            band = end;
        }
    }
}

void StaticPictures::Redraw(const Camera& camera, Chunk& k) {
    SDL_Renderer* sdl = Renderer::Get().sdl();
    if (!sdl) return;
    // The camera's pixel grid with its whole-pixel shift taken out: a pan by whole pixels keeps it.
    Affine2 grid = view_;
    grid.tx = fracX_, grid.ty = fracY_;
    Vector2 a = grid.Apply({k.world.x, k.world.y}), b = grid.Apply({k.world.xMax(), k.world.yMax()});
    // Pictures snap their edges to whole pixels, never past these.
    int x0 = int(std::floor(std::min(a.x, b.x))), y0 = int(std::floor(std::min(a.y, b.y)));
    int width = int(std::ceil(std::max(a.x, b.x))) - x0, height = int(std::ceil(std::max(a.y, b.y))) - y0;
    // The texture is reused while its size stays the same; only its contents are drawn anew.
    if (!k.picture || width != k.width || height != k.height) {
        Release(k);
        k.picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!k.picture) return;
        SDL_SetTextureBlendMode(k.picture, SDL_BLENDMODE_BLEND);
    }
    k.x = x0, k.y = y0, k.width = width, k.height = height;
    // Draws still queued belong to the current target and must go out before it is switched.
    Draw::Flush();
    SDL_Texture* screen = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, k.picture);
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(sdl, &mode);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawBlendMode(sdl, mode);
    // Moves the chunk's top-left pixel to (0, 0) of its own texture.
    grid.tx -= float(x0), grid.ty -= float(y0);
    RenderContext cx(camera, grid, {float(width), float(height)});
    for (RenderComponent* r : k.members) r->Draw(cx);
    // The members' draws must have reached the texture before its pixels are read and the old
    // target comes back.
    Draw::Flush();
    // Where the picture is solid it replaces what lies behind it, which costs far less than blending.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Rounded up so that a last, shorter band gets an entry. The empty runs also serve if reading
    // the pixels fails: the whole picture is then blended.
    k.solid.assign(size_t((height + kBandRows - 1) / kBandRows), {0, 0});
    std::vector<bool> column;
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0)
        for (size_t band = 0; band < k.solid.size(); band++) {
            int top = int(band) * kBandRows, bottom = std::min(height, top + kBandRows);
            // A column counts as solid only if its alpha is 255 in every row of the band.
            column.assign(size_t(width), true);
            for (int y = top; y < bottom; y++)
                for (int x = 0; x < width; x++)
                    if (pixels[size_t(y) * size_t(width) + size_t(x)] >> 24 != 255) column[size_t(x)] = false;
            for (int x = 0; x < width;) {
                int end = x;
                while (end < width && column[size_t(end)]) end++;
                // Keeps the longest run, with its end exclusive: solid columns 2-6 and 9-20 give
                // {9, 21}.
                if (end - x > k.solid[band].second - k.solid[band].first) k.solid[band] = {x, end};
                x = end + 1;
            }
        }
    SDL_SetRenderTarget(sdl, screen);
    // BeginPass compares the next pass's members with this copy.
    k.drawnWith = k.members;
    k.dirty = false;
    redrawn_++;
}
