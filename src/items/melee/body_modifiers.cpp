#include "items/melee/body_modifiers.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/scene/reflect.h"
#include "units/body_parts.h"
#include "units/unit.h"

void Gravity::Use(Ref<BodyParts> bodyParts) {
    Unit* u = bodyParts ? bodyParts->mainBody.Get() : nullptr;
    if (!u) return;
    for (const Ref<BodyParts>& bp : u->bodyParts)
        if (bp) bp->SetGravity(0);
}

void Resize::Use(Ref<BodyParts> bodyParts) {
    Unit* u = bodyParts ? bodyParts->mainBody.Get() : nullptr;
    if (!u || !std::isfinite(reSize) || reSize <= 0) return;
    Vector3 s = u->transform()->localScale();
    float old = std::fabs(s.y);
    float size = std::clamp(old * (multiple ? reSize : 1 / reSize), MinScale, MaxScale);
    // The unit grows about its root; lift it so its lowest point stays where it stood instead of
    // growing into the ground.
    float lowest = u->transform()->position().y;
    for (const Ref<BodyParts>& bp : u->bodyParts)
        if (bp && bp->polygonCollider) lowest = std::min(lowest, bp->polygonCollider->bounds().min().y);
    Vector3 root = u->transform()->position();
    if (size > old) u->transform()->SetPosition({root.x, root.y + (root.y - lowest) * (size / old - 1), root.z});
    // The sign of x is the facing; depth stays 1.
    u->transform()->SetLocalScale({s.x < 0 ? -size : size, size, 1});
}

REFLECT(Gravity, Component, METHOD(Use))
REFLECT(Resize, Component, FIELD(reSize), FIELD(multiple), METHOD(Use))
