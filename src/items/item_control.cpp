/*
 * Validates the clearance radius once at Awake, so the later spawn check can hand Range to the
 * physics overlap query without testing it again.
 */
#include "items/item_control.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"

void ItemControl::Awake() {
    // NaN fails both range comparisons, so it takes the isfinite test to catch it.
    if (!std::isfinite(Range) || Range < 0 || Range > MaxRange) {
        Log::Error("ItemControl '" + gameObject()->name() + "': Range must be finite, from 0 to " +
                   std::to_string(int(MaxRange)) + "; 0 used");
        Range = 0;
    }
}

bool ItemControl::CheckSpawnNoProblem(Vector3 posSpawn) const {
    return Physics::OverlapCircle({posSpawn.x, posSpawn.y}, Range) == nullptr;
}

REFLECT(ItemControl, BaseItemController, FIELD(Range))
