/*
 * Traces a sprite's outline and writes it into a polygon collider as its one path.
 * FillColliderWithOutline mirrors the points for flips, then moves them into the collider's space,
 * then sets the path. The component finds its renderer and collider in Start and calls this once;
 * later picture changes need another UpdateColliderVertices.
 */
#include "pictures/auto_update_polygon_collider.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/physics/colliders.h"
#include "platform/render/sprite_outline.h"
#include "platform/render/sprite_renderer.h"

bool FillColliderWithOutline(PolygonCollider* collider, const SpriteRenderer* renderer) {
    if (!collider || !renderer || !renderer->sprite) return false;
    std::vector<Vector2> pts = SpriteOutline(*renderer->sprite);
    // Fewer than three points make no polygon; the collider keeps its old path.
    if (pts.size() < 3) return false;
    for (Vector2& p : pts) {
        if (renderer->flipX) p.x = -p.x;
        if (renderer->flipY) p.y = -p.y;
    }
    // One flip reverses the winding of the points, so their order is turned back; two flips equal
    // a half turn and keep it.
    if (renderer->flipX != renderer->flipY) std::reverse(pts.begin(), pts.end());
    // The picture may be drawn by another object (a child "Visual"): its outline is carried into
    // the collider's own space.
    if (renderer->gameObject() != collider->gameObject()) {
        const Transform* from = renderer->transform();
        const Transform* to = collider->transform();
        for (Vector2& p : pts) p = to->InverseTransformPoint(from->TransformPoint(p));
    }
    collider->SetPathCount(1);
    collider->SetPath(0, std::move(pts));
    return true;
}

bool AutoUpdatePolygonCollider::UpdateColliderVertices() {
    return FillColliderWithOutline(polygonCollider.Get(), spriteRenderer.Get());
}

void AutoUpdatePolygonCollider::Start() {
    // References set beforehand win over the object's own components.
    if (!spriteRenderer) spriteRenderer.Reset(GetComponent<SpriteRenderer>());
    if (!polygonCollider) polygonCollider.Reset(GetComponent<PolygonCollider>());
    if (!spriteRenderer) {
        Log::Errorf("{}: AutoUpdatePolygonCollider needs a SpriteRenderer", gameObject()->name());
        return;
    }
    if (!polygonCollider) {
        Log::Errorf("{}: AutoUpdatePolygonCollider needs a PolygonCollider", gameObject()->name());
        return;
    }
    UpdateColliderVertices();
}

REFLECT(AutoUpdatePolygonCollider, Component, FIELD(spriteRenderer), FIELD(polygonCollider))
