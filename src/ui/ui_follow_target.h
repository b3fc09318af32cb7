#pragma once
// Keeps an interface element over a world object: every frame, after the objects have moved, the
// target's position plus an offset is carried through the main camera onto the parent rectangle.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class RectTransform;

class UIFollowTarget : public Component {
public:
    Ref<Transform> Target;
    Vector3 DeltaOffset3D;
    // Authored but without effect: the element follows wherever the target goes.
    bool SnapInViewport = false;
    int Width = 0, Height = 0;
    float MinScale = 1, MaxScale = 1;
    Ref<RectTransform> rectTrans, parRectTrans;

    void SetTarget(Transform* target, float min_scale, float max_scale, Vector3 delta);
    // Puts the element over the target now.
    void UpdatePosition();

protected:
    void LateUpdate() override { UpdatePosition(); }
};
