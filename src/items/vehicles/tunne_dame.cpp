#include "items/vehicles/tunne_dame.h"

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"
#include "units/body_parts.h"
#include "world/blast.h"
#include "world/map_generate_manager.h"
#include "world/material_custom.h"

void TunneDame::OnTriggerBegin(Collider*) { Bite(); }

void TunneDame::Bite() {
    _currentPos = transform()->position();
    Vector2 center{_currentPos.x, _currentPos.y};
    std::vector<Ref<Collider>> caught;
    for (Collider* c : Physics::OverlapCircleAll(center, Range, Physics::AllLayers)) caught.emplace_back(c);
    MapGenerateManager* map = MapGenerateManager::Instance.Get();
    // A bite can take colliders caught here out of play (a part breaking off): each is looked at
    // again when its turn comes.
    for (const Ref<Collider>& ref : caught) {
        Collider* c = ref.Get();
        if (!c) continue;
        Vector3 p = c->transform()->position();
        if ((layerCell >> c->gameObject()->layer()) & 1) {
            if (map) map->DmgInCell(Vector2{p.x, p.y}, Dmg);
        } else if (auto* part = c->gameObject()->GetComponent<BodyParts>()) {
            // A part is bitten once, by its main collider.
            if (part->polygonCollider.Get() == c) part->TakeDameBoomb(Dmg);
        } else if (auto* m = c->gameObject()->GetComponent<MaterialCustom>()) {
            m->TakeDmg(Blast::Falloff(Vector2::Distance(Vector2{p.x, p.y}, center), Range) * Dmg, 0);
        }
    }
}

REFLECT(TunneDame, Component, FIELD(layerCell), FIELD(Range), FIELD(Dmg))
