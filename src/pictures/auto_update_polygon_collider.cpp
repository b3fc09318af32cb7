#include "pictures/auto_update_polygon_collider.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/physics/colliders.h"
#include "platform/render/sprite_outline.h"
#include "platform/render/sprite_renderer.h"

bool FillColliderWithOutline(PolygonCollider* collider, const SpriteRenderer* renderer) {
    if (!collider || !renderer || !renderer->sprite) return false;
    std::vector<Vector2> pts = SpriteOutline(*renderer->sprite);
    if (pts.size() < 3) return false;
    for (Vector2& p : pts) {
        if (renderer->flipX) p.x = -p.x;
        if (renderer->flipY) p.y = -p.y;
    }
    if (renderer->flipX != renderer->flipY) std::reverse(pts.begin(), pts.end());
    collider->SetPathCount(1);
    collider->SetPath(0, std::move(pts));
    return true;
}

bool AutoUpdatePolygonCollider::UpdateColliderVertices() {
    return FillColliderWithOutline(polygonCollider.Get(), spriteRenderer.Get());
}

void AutoUpdatePolygonCollider::Start() {
    spriteRenderer.Reset(GetComponent<SpriteRenderer>());
    polygonCollider.Reset(GetComponent<PolygonCollider>());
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

REFLECT(AutoUpdatePolygonCollider, Component)
