/*
 * Places an interface element where its target appears on screen. SetTarget looks up both
 * rectangles and moves the element at once; UpdatePosition looks up again whichever is missing.
 * Without a target, a main camera or a parent rectangle the element stays where it is.
 */
#include "ui/ui_follow_target.h"

#include "platform/render/camera.h"
#include "platform/widgets/rect_transform.h"

void UIFollowTarget::SetTarget(Transform* target, float min_scale, float max_scale, Vector3 delta) {
    Target.Reset(target);
    MinScale = min_scale;
    MaxScale = max_scale;
    DeltaOffset3D = delta;
    rectTrans.Reset(GetComponent<RectTransform>());
    Transform* parent = transform()->parent();
    parRectTrans.Reset(parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr);
    UpdatePosition();
}

void UIFollowTarget::UpdatePosition() {
    if (!Target) return;
    if (!rectTrans) rectTrans.Reset(GetComponent<RectTransform>());
    Camera* cam = Camera::main();
    if (!cam) return;
    if (!parRectTrans) {
        Transform* parent = transform()->parent();
        parRectTrans.Reset(parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr);
        if (!parRectTrans) return;
    }
    // Interface canvases draw in screen space, so the screen point maps straight onto the parent.
    Vector3 screen = cam->WorldToScreenPoint(Target->position() + DeltaOffset3D);
    Vector2 local;
    if (!parRectTrans->ScreenToLocal({screen.x, screen.y}, local)) return;
    // A rectangle is placed by its anchored position, so the move goes there.
    if (rectTrans) rectTrans->anchoredPosition += local - rectTrans->PositionInParent();
    else transform()->SetLocalPosition({local.x, local.y, 0});
}

REFLECT(UIFollowTarget, Component, FIELD(Target), FIELD(DeltaOffset3D), FIELD(SnapInViewport), FIELD(Width),
        FIELD(Height), FIELD(MinScale), FIELD(MaxScale), FIELD(rectTrans), FIELD(parRectTrans))
