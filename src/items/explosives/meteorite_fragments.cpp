/*
 * The first collision arms the fragment and starts its despawn countdown; collision-stay callbacks
 * then deal damage in a circle around it, and enabling the object again disarms it.
 */
#include "items/explosives/meteorite_fragments.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "world/blast.h"
#include "world/map_generate_manager.h"
#include "world/material_custom.h"

void MeteoriteFragments::OnCollisionBegin(const Collision&) {
    if (canTakeDam) return;
    canTakeDam = true;
    GameObjectExtension::DespawnDelay(gameObject(), LifeAfterContact);
}

void MeteoriteFragments::OnCollisionStay(const Collision&) {
    if (!canTakeDam) return;
    Vector2 at = transform()->position();
    // Targets are gathered before damage is dealt, so the damage calls cannot disturb the walk
    // over the overlap; materials are held by Ref and tested again when their turn comes.
    std::vector<Vector2> cells;
    std::vector<std::pair<Ref<MaterialCustom>, float>> materials;
    for (Collider* c : Physics::OverlapCircleAll(at, Range, Physics::AllLayers)) {
        Vector2 p = c->transform()->position();
        // layerCell is a bit mask: a collider on layer 8 counts as a cell when the value contains
        // 256.
        if ((layerCell >> c->gameObject()->layer()) & 1) cells.push_back(p);
        else if (auto* m = c->gameObject()->GetComponent<MaterialCustom>())
            materials.emplace_back(m, Blast::Falloff(Vector2::Distance(p, at), Range) * Dmg);
    }
    if (MapGenerateManager* map = MapGenerateManager::Instance.Get())
        for (Vector2 p : cells) map->DmgInCell(p, Dmg);
    for (auto& [m, dmg] : materials)
        if (m) m->TakeDmg(dmg, 0);
}

REFLECT(MeteoriteFragments, Component, FIELD(layerCell), FIELD(Range), FIELD(Dmg))
