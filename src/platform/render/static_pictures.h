#pragma once
// Cached pictures of still renderers (RenderComponent::cacheStatic), one per chunk of the world
// and draw band (sorting layer and order) for each camera: a chunk is drawn once into a picture of
// the target's own pixels and then copied whole every frame, until one of its renderers changes,
// comes or goes, or the camera zooms or moves by part of a pixel. Copies land on whole pixels at the
// place direct drawing would put them, so a cached frame shows what a direct one does (pictures
// with soft edges over nothing come out a shade darker at those edges).
//
// A band's cached pictures are drawn where its first cached renderer falls in draw order; renderers
// of the band that are not cached draw after them. Turned cameras draw everything directly.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/render_component.h"

class Camera;
struct SDL_Texture;

class StaticPictures {
public:
    static constexpr float kChunkSize = 16;
    // Pictures larger than this either way (a camera zoomed far in, a renderer far larger than a
    // chunk) are not kept: their renderers draw directly.
    static constexpr int kMaxPicturePixels = 2048;

    ~StaticPictures();
    // Sorts this pass's renderers: true for each one the cache draws (the caller then skips it).
    // Call once per camera pass before drawing, with the renderers in draw order.
    void BeginPass(const Camera& camera, std::span<RenderComponent* const> renderers, std::vector<bool>& cached);
    // Draws the pictures of r's band that the camera sees, once per band and pass.
    void DrawBand(const Camera& camera, const RenderComponent& r);
    // Pictures drawn anew in the last pass (tests, benchmarks).
    int redrawnLastPass() const { return redrawn_; }
    int pictureCount() const { return int(chunks_.size()); }

private:
    struct Chunk {
        std::vector<RenderComponent*> members;   // this pass, in draw order
        std::vector<size_t> slots;                // where they are in the pass
        std::vector<RenderComponent*> drawnWith;  // as the picture holds them
        bool dirty = true;
        bool seen = false;
        SDL_Texture* picture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;  // on the camera's pixel grid, without its whole-pixel shift
        Rect world;                               // the members' world box when drawn
        // For each band of kBandRows rows, its longest run of solid columns [first, second), which
        // is copied without blending.
        std::vector<std::pair<int, int>> solid;
    };
    static constexpr int kBandRows = 16;
    struct Key {
        int layer, order;
        int64_t cx, cy;
        bool operator<(const Key& o) const;
    };
    void Redraw(const Camera& camera, Chunk& k);
    void Release(Chunk& k);

    std::map<Key, Chunk> chunks_;
    std::vector<std::pair<int, int>> drawnBands_;  // this pass
    Affine2 view_;
    float scale_ = 0, fracX_ = 0, fracY_ = 0;
    uint64_t generation_ = 0;
    int redrawn_ = 0;
};
