/*
 * Applies a change to a whole unit when given one of its parts, reaching the unit through the
 * part's mainBody.
 */
#include "items/body_modifiers.h"

#include <algorithm>
#include <cmath>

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
    // Height sets the size for both axes. From a height of 2 with reSize 4, multiplying gives 8
    // and dividing 0.5, before the clamp.
    float size = std::fabs(s.y) * (multiple ? reSize : 1 / reSize);
    size = std::clamp(size, MinScale, MaxScale);
    // The sign of x is the facing; depth stays 1.
    u->transform()->SetLocalScale({s.x < 0 ? -size : size, size, 1});
}

REFLECT(Gravity, Component, METHOD(Use))
REFLECT(Resize, Component, FIELD(reSize), FIELD(multiple), METHOD(Use))
