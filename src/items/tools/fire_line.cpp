/*
 * Burns materials in two ways while under the finger: Use burns along the segment just travelled,
 * and OnTriggerBegin burns what the flame's collider touches. Both deal DameBurn.
 */
#include "items/tools/fire_line.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/reflect.h"
#include "world/blast.h"
#include "world/material_custom.h"

void FireLine::Awake() {
    ItemControl::Awake();
    if (!std::isfinite(DameBurn) || DameBurn < 0 || DameBurn > 1000) {
        Log::Error("FireLine '" + gameObject()->name() + "': DameBurn must be finite, from 0 to 1000; 0 used");
        DameBurn = 0;
    }
    if (!std::isfinite(RangeFire) || RangeFire < 0 || RangeFire > MaxRange) {
        Log::Error("FireLine '" + gameObject()->name() + "': RangeFire must be finite, from 0 to " +
                   std::to_string(int(MaxRange)) + "; 0 used");
        // Zero switches off the burning along the path; touching still burns.
        RangeFire = 0;
    }
}

void FireLine::Use(Vector3 posUse) {
    // Taken before the move, as the segment to burn would otherwise shrink to a point.
    Vector3 from = transform()->position();
    transform()->SetPosition({posUse.x, posUse.y, 0});
    if (UnderFinger() && RangeFire > 0) Blast::BurnAlong({from.x, from.y}, {posUse.x, posUse.y}, RangeFire, DameBurn);
}

void FireLine::OnTriggerBegin(Collider* other) {
    if (!UnderFinger()) return;
    if (auto* m = other->gameObject()->GetComponent<MaterialCustom>()) m->Burn(DameBurn);
}

REFLECT(FireLine, ItemControl, FIELD(RangeFire), FIELD(DameBurn))
