#pragma once
// A picture that can be cut: a private copy of a sprite's texture, shown in its place, with pixel
// operations that cut holes, tint wound edges and dissolve it patch by patch. Body parts carry
// one; a custom unit gives it the player's photo and rebuilds it. The copy is made on the first
// rebuild or cut, so a unit that is never hit shares its template's picture; a unit back from its
// pool shows the template's picture again.
#include <memory>
#include <vector>

#include "core/game_enums.h"
#include "platform/render/sprite.h"
#include "platform/scene/object.h"
#include "pictures/pixel_registry.h"
#include "pools/pool_object.h"
#include "util/vector2_int.h"

class SpriteRenderer;
class SpriteMask;
class PolygonCollider;
class CircleCollider;
class AutoUpdatePolygonCollider;

class MeshCanBreak : public Component, public IPoolObject {
public:
    // The source picture; the shown sprite's texture unless a custom unit put its photo here.
    std::shared_ptr<Texture> baseTexture;
    MeshMaterial meshMaterial = MeshMaterial::NONE;
    // The working copy that is shown and edited.
    std::shared_ptr<Texture> cloneTexture;
    Ref<SpriteRenderer> sr;
    Ref<SpriteMask> mask;
    Ref<PolygonCollider> polygonCollider;
    Ref<AutoUpdatePolygonCollider> autoUpdatePolygonCollider;
    // Wound tints: a tinted pixel takes Minor, or Major where it already shows Minor. The body part
    // the surface belongs to gives its own.
    Color Minor{0.55f, 0.05f, 0.05f, 1};
    Color Major{0.3f, 0.02f, 0.02f, 1};
    // Size of the shown picture in pixels and in world units, read at every rebuild.
    int widthPixel = 0, heightPixel = 0;
    float widthWorld = 0, heightWorld = 0;
    // The pixel registry: every pixel that was not transparent when the copy was made, with its
    // current colour.
    PixelRegistry keysVer2;
    bool isUpdateCol = false, isRandoming = false;
    // Pixels per world unit of a sprite built from a photo; a custom unit sets its part's scale.
    float pixelPerSize = 50;

    // Rebuilds the copy, the registry and the shown sprite from baseTexture. The template's own
    // picture keeps its rectangle, pivot and pixels per unit; any other picture is shown whole,
    // pivot at its centre, at pixelPerSize.
    void Begin();
    void Init() { Begin(); }
    void InitMod(std::shared_ptr<Texture> texture2D);
    // Makes the copy from baseTexture unless there is one; false without a picture.
    bool EnsureCopy();

    // Clears the square of half-size `Range` pixels around the point and tints the ring around it.
    void MakeAHole(Vector2 point, int Range);
    // Clears a square as wide as the circle.
    void MakeAHole(const CircleCollider& col);
    // Tints the disc of radius `Range` world units around the point.
    void MakeABlood(Vector2 point, float Range);
    // One dissolve step: the picture turns into colorChange patch by patch, then falls apart.
    void MakeRandomHole(Color colorChange);
    bool IsAllPixelClear() const { return registryClear_ == keysVer2.size(); }
    // Pixels of the picture cut away so far.
    size_t ClearedPixels() const { return registryClear_; }
    // True while it shows a picture other than the template's own (a custom unit's photo).
    bool ShowsPhoto() const { return cloneTexture && (!templateSprite_ || baseTexture != templateSprite_->texture); }
    // True when a hit of `material` can cut this surface.
    bool IsContainMeshMaterial(MeshMaterial material) const { return int(material) >= int(meshMaterial); }
    Color32 GetColorMeterial(Color32 currentColor) const;
    // The outline of the current picture becomes the polygon collider's only path.
    void UpdateColliderVertices();

    // The pixel under a world point, through the object's transform (turn, scale, mirroring) and
    // the renderer's flips; halves round to the even neighbour.
    Vector2Int World2Pixel(Vector2 pos) const;
    // The world point of a pixel's centre: World2Pixel's inverse.
    Vector2 Pixel2World(Vector2Int v) const;

    // Pixel operations, also used by the ones above.
    // Clears [p - r, p + r) on both axes, clamped to the picture.
    void ClearSquare(Vector2Int p, int r);
    // Tints each opaque pixel of the disc once; pixels outside the picture are skipped.
    void TintDisc(Vector2Int p, int r);

    void OnSpawn() override;
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetRegistry(Vector2Int p, Color32 c);
    void ShowCopy(Rect rect, Vector2 pivot, float pixelsPerUnit);
    SpritePtr templateSprite_;  // the picture the object was authored with
    size_t registryClear_ = 0;  // registry pixels that are clear
};
