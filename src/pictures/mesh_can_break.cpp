/*
 * Clears and recolours a sprite pixel by pixel on a private copy of its texture, so the shared
 * picture stays whole. Begin makes the copy and lists its visible pixels in keysVer2; ShowCopy
 * puts it on screen and records its size. Damage methods call EnsureCopy, turn world points into
 * pixels with World2Pixel, edit the copy and then Apply it. SetRegistry keeps the count of cleared
 * pixels in step. The collider follows only when UpdateColliderVertices is called.
 */
#include "pictures/mesh_can_break.h"

#include <algorithm>
#include <cmath>

#include "pictures/auto_update_polygon_collider.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/physics/colliders.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"

namespace {
constexpr Color32 Clear{0, 0, 0, 0};
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(float v) { return int(std::nearbyint(v)); }
}  // namespace

void MeshCanBreak::Awake() {
    if (!sr) sr.Reset(GetComponent<SpriteRenderer>());
    if (!mask) mask.Reset(GetComponent<SpriteMask>());
    polygonCollider.Reset(GetComponent<PolygonCollider>());
    autoUpdatePolygonCollider.Reset(GetComponent<AutoUpdatePolygonCollider>());
    if (sr && sr->sprite) {
        // Kept because sr->sprite is replaced by the copy; Begin reads its placement and OnSpawn
        // puts it back.
        templateSprite_ = sr->sprite;
        if (!baseTexture) baseTexture = templateSprite_->texture;
    }
}

// Puts off the copy until something needs to change the picture. False when there is no base
// texture to copy.
bool MeshCanBreak::EnsureCopy() {
    if (!cloneTexture) Begin();
    return cloneTexture != nullptr;
}

void MeshCanBreak::OnSpawn() {
    if (!templateSprite_ || !cloneTexture) return;
    // Wounds and photos of the last life go; the template's own picture is shared again.
    baseTexture = templateSprite_->texture;
    cloneTexture = nullptr;
    keysVer2.clear();
    registryClear_ = 0;
    if (sr) sr->sprite = templateSprite_;
    if (mask) mask->sprite = templateSprite_;
}

void MeshCanBreak::InitMod(std::shared_ptr<Texture> texture2D) {
    baseTexture = std::move(texture2D);
    Begin();
}

void MeshCanBreak::Begin() {
    keysVer2.clear();
    registryClear_ = 0;
    if (!baseTexture) return;
    // The template's picture may be a part of a shared sheet: copy just its rectangle and keep its
    // placement, so a part without a photo looks as authored.
    const bool own = templateSprite_ && templateSprite_->texture == baseTexture;
    // A texture given through InitMod is not the template's, so it is taken whole, with a centred
    // pivot and pixelPerSize.
    Rect rect = own ? templateSprite_->rect : Rect{0, 0, float(baseTexture->width()), float(baseTexture->height())};
    cloneTexture = baseTexture->Copy(int(rect.x), int(rect.y), int(rect.width), int(rect.height));
    if (cloneTexture->wrapMode != WrapMode::Clamp) Log::Warning("wrapMode must be Clamp");
    const int w = cloneTexture->width(), h = cloneTexture->height();
    keysVer2.Reset(w, h);
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++) {
            Color32 c = cloneTexture->GetPixel32Inside(x, y);
            // Pixels transparent from the start are not listed, so they never count as cleared and
            // are never picked for a random hole.
            if (c.a == 0) continue;
            keysVer2.Add({x, y}, c);
        }
    if (own) ShowCopy({0, 0, float(cloneTexture->width()), float(cloneTexture->height())}, templateSprite_->pivot,
                      templateSprite_->pixelsPerUnit);
    else ShowCopy({0, 0, float(cloneTexture->width()), float(cloneTexture->height())}, {0.5f, 0.5f}, pixelPerSize);
}

void MeshCanBreak::ShowCopy(Rect rect, Vector2 pivot, float pixelsPerUnit) {
    SpritePtr s = Sprite::Create(cloneTexture, rect, pivot, pixelsPerUnit > 0 ? pixelsPerUnit : pixelPerSize);
    if (sr) sr->sprite = s;
    if (mask) mask->sprite = s;
    widthPixel = cloneTexture->width();
    heightPixel = cloneTexture->height();
    Vector3 scale = transform()->lossyScale();
    // Measured with the scale at the time of the copy; the absolute value keeps mirrored objects
    // positive. Damage radii are converted with widthWorld.
    widthWorld = s->size().x * std::abs(scale.x);
    heightWorld = s->size().y * std::abs(scale.y);
}

void MeshCanBreak::SetRegistry(Vector2Int p, Color32 c) {
    Color32* held = keysVer2.Find(p);
    if (!held) return;
    bool wasClear = *held == Clear, isClear = c == Clear;
    *held = c;
    // Counts only a change between clear and not clear, so clearing a pixel twice adds one. Adding
    // size_t(-1) wraps round and takes one away: 5 becomes 4.
    if (wasClear != isClear) registryClear_ += isClear ? 1 : size_t(-1);
}

Vector2Int MeshCanBreak::World2Pixel(Vector2 pos) const {
    const Sprite* s = sr && sr->sprite ? sr->sprite.get() : nullptr;
    if (!s) return {widthPixel / 2, heightPixel / 2};
    Vector2 local = transform()->InverseTransformPoint(pos);
    // Flips mirror the drawn picture but not the transform, so they are undone by hand before the
    // pixel is worked out.
    if (sr->flipX) local.x = -local.x;
    if (sr->flipY) local.y = -local.y;
    // The pivot is a fraction of the rectangle: 0.5 of 64 pixels, plus a local x of 0.25 at 100
    // pixels per unit, gives 32 + 25 = 57. The result may lie outside the picture, so callers must
    // clip it.
    return {RoundEven(s->pivot.x * s->rect.width + local.x * s->pixelsPerUnit),
            RoundEven(s->pivot.y * s->rect.height + local.y * s->pixelsPerUnit)};
}

Vector2 MeshCanBreak::Pixel2World(Vector2Int v) const {
    const Sprite* s = sr && sr->sprite ? sr->sprite.get() : nullptr;
    if (!s) return transform()->TransformPoint({0, 0});
    Vector2 local{(float(v.x) - s->pivot.x * s->rect.width) / s->pixelsPerUnit,
                  (float(v.y) - s->pivot.y * s->rect.height) / s->pixelsPerUnit};
    if (sr->flipX) local.x = -local.x;
    if (sr->flipY) local.y = -local.y;
    return transform()->TransformPoint(local);
}

// Minor turns into Major and any other colour into Minor, so repeated tinting swaps between the
// two.
Color32 MeshCanBreak::GetColorMeterial(Color32 currentColor) const {
    return currentColor == Color32(Minor) ? Color32(Major) : Color32(Minor);
}

void MeshCanBreak::ClearSquare(Vector2Int p, int r) {
    if (!EnsureCopy()) return;
    // The far edge is left out: r = 3 around x = 10 clears 7 to 12, six pixels. Clamping makes the
    // loops empty when the square lies wholly off the picture.
    int y0 = std::clamp(p.y - r, 0, heightPixel), y1 = std::clamp(p.y + r, 0, heightPixel);
    int x0 = std::clamp(p.x - r, 0, widthPixel), x1 = std::clamp(p.x + r, 0, widthPixel);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (cloneTexture->GetPixel32(x, y) == Clear) continue;
            cloneTexture->SetPixel32(x, y, Clear);
            SetRegistry({x, y}, Clear);
        }
    cloneTexture->Apply();
}

void MeshCanBreak::TintDisc(Vector2Int p, int r) {
    if (r < 0 || !EnsureCopy()) return;
    for (int i = -r; i <= r; i++) {
        // Half the height of the disc at column i: for r = 5 and i = 3 it is 4, so nine pixels are
        // visited.
        int n = RoundEven(std::sqrt(float(r * r - i * i)));
        for (int j = -n; j <= n; j++) {
            int x = p.x + i, y = p.y + j;
            if (x < 0 || y < 0 || x >= widthPixel || y >= heightPixel) continue;
            Color32 c = cloneTexture->GetPixel32(x, y);
            // Transparent pixels are passed over, so a tint cannot fill a hole.
            if (c.a != 0) cloneTexture->SetPixel32(x, y, GetColorMeterial(c));
        }
    }
    cloneTexture->Apply();
}

void MeshCanBreak::MakeAHole(Vector2 point, int Range) {
    // The copy comes first because Begin fills the registry of pixels.
    if (!EnsureCopy() || IsAllPixelClear()) return;
    Vector2Int p = World2Pixel(point);
    ClearSquare(p, Range);
    // Must follow the clearing: the disc is one pixel larger than the hole's half width, and only
    // what survives around the square takes the tint.
    TintDisc(p, Range + 1);
}

void MeshCanBreak::MakeAHole(const CircleCollider& col) {
    if (!EnsureCopy() || IsAllPixelClear() || widthWorld <= 0) return;
    Bounds b = col.bounds();
    // World radius to pixels: 0.25 on a picture 64 pixels and 2 units wide gives 8. The widthWorld
    // check above prevents a division by zero.
    int r = RoundEven(b.extents.x * float(widthPixel) / widthWorld);
    ClearSquare(World2Pixel({b.center.x, b.center.y}), r);
}

void MeshCanBreak::MakeABlood(Vector2 point, float Range) {
    // An infinite or NaN Range could not be converted to a pixel count.
    if (!std::isfinite(Range) || !EnsureCopy() || widthWorld <= 0) return;
    TintDisc(World2Pixel(point), RoundEven(float(widthPixel) * Range / widthWorld));
}

void MeshCanBreak::MakeRandomHole(Color colorChange) {
    if (!EnsureCopy()) return;
    if (IsAllPixelClear()) {
        // Raised once, on the first call that finds everything clear after a run of random holes;
        // clearing isRandoming keeps later calls from raising it again.
        if (isRandoming) isUpdateCol = true;
        isRandoming = false;
        return;
    }
    isRandoming = true;
    const Color32 change(colorChange);
    std::vector<Vector2Int> candidates;
    keysVer2.ForEach([&](Vector2Int p, Color32 c) {
        if (c != change && c != Clear) candidates.push_back(p);
    });
    // Recolouring goes first. Once each listed pixel is either clear or already the new colour,
    // calls start clearing small squares instead.
    if (candidates.empty()) {
        ClearSquare(keysVer2.Nth(size_t(Random::Range(0, int(keysVer2.size())))), 3);
        return;
    }
    Vector2Int at = candidates[size_t(Random::Range(0, int(candidates.size())))];
    // Only what is still there changes colour: cleared pixels stay clear.
    for (int y = at.y - 3; y < at.y + 3; y++)
        for (int x = at.x - 3; x < at.x + 3; x++) {
            const Color32* held = keysVer2.Find({x, y});
            if (!held || *held == Clear || *held == change) continue;
            cloneTexture->SetPixel32(x, y, change);
            SetRegistry({x, y}, change);
        }
    cloneTexture->Apply();
}

void MeshCanBreak::UpdateColliderVertices() {
    FillColliderWithOutline(polygonCollider.Get(), sr.Get());
}

// The flag lasts no longer than this step of the frame, so whatever reads it must do so before
// then.
void MeshCanBreak::LateUpdate() { isUpdateCol = false; }

REFLECT(MeshCanBreak, Component, FIELD(meshMaterial), FIELD(Minor), FIELD(Major), FIELD(pixelPerSize),
        FIELD(sr), FIELD(mask))
