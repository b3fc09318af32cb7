#include "items/tools/fire_line.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/reflect.h"
#include "world/material_custom.h"

void FireLine::Awake() {
    ItemControl::Awake();
    if (!std::isfinite(DameBurn) || DameBurn < 0 || DameBurn > 1000) {
        Log::Error("FireLine '" + gameObject()->name() + "': DameBurn must be finite, from 0 to 1000; 0 used");
        DameBurn = 0;
    }
}

void FireLine::Use(Vector3 posUse) { transform()->SetPosition({posUse.x, posUse.y, 0}); }

void FireLine::OnTriggerBegin(Collider* other) {
    if (auto* m = other->gameObject()->GetComponent<MaterialCustom>()) m->Burn(DameBurn);
}

REFLECT(FireLine, ItemControl, FIELD(DameBurn))
