#include "world/blast.h"

#include <cmath>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/layers.h"
#include "units/body_parts.h"
#include "world/map_generate_manager.h"
#include "world/material_custom.h"

namespace Blast {

float Falloff(float distance, float falloffRange) {
    if (falloffRange <= 0) return distance <= 0 ? 1.0f : 0.0f;
    return 1.0f - Mathf::Clamp01(distance / falloffRange);
}

namespace {
// Half-size in pixels of the hole a blast tears in a body part's picture next to it.
constexpr float kBlastHolePixels = 4;

Vector3 PositionOf(const Collider* c) { return c->transform()->position(); }

void Push(const BlastSpec& blast, const Collider* c, float falloff) {
    RigidBody* rb = c->attachedRigidbody();
    if (!rb) return;
    Vector3 dir = (PositionOf(c) - blast.center).Normalized();
    rb->AddForce(Vector2(dir.x, dir.y) * (falloff * blast.power), ForceMode::Force);
}
}  // namespace

void Apply(const BlastSpec& blast) {
    const int bomb = Layers::NameToLayer("isBomb");
    std::vector<Ref<Collider>> cells, objects;
    std::vector<Ref<BodyParts>> parts;
    for (Collider* c : Physics::OverlapCircleAll(blast.center, blast.range, Physics::AllLayers)) {
        int layer = c->gameObject()->layer();
        // Units are known by their body parts, whichever layer each part is authored on.
        if ((blast.layerCell >> layer) & 1) cells.emplace_back(c);
        // A part is caught once, by its main collider.
        else if (auto* part = c->gameObject()->GetComponent<BodyParts>()) {
            if (part->polygonCollider.Get() == c) parts.emplace_back(part);
        } else if (layer != bomb) objects.emplace_back(c);
    }
    auto falloffOf = [&](const Collider* c) {
        return Falloff(Vector2::Distance(PositionOf(c), blast.center), blast.falloffRange);
    };
    // Damage can set off other explosives at once, which may take colliders caught here out of play:
    // each collider is looked at again when its turn comes.
    if (MapGenerateManager* map = MapGenerateManager::Instance.Get())
        for (const Ref<Collider>& c : cells)
            if (c) map->DmgInCell(Vector2(PositionOf(c.Get())), falloffOf(c.Get()) * blast.damage);
    for (const Ref<Collider>& c : objects) {
        if (!c) continue;
        float f = falloffOf(c.Get());
        if (auto* m = c->gameObject()->GetComponent<MaterialCustom>()) m->TakeDmg(f * blast.damage, 0);
        if (c) Push(blast, c.Get(), f);
    }
    // Flesh takes the whole blast wherever it is caught; only the push fades with distance.
    for (const Ref<BodyParts>& part : parts) {
        if (!part || !part->polygonCollider) continue;
        float f = falloffOf(part->polygonCollider.Get());
        // The side facing the blast is torn: a hole that shrinks with the distance.
        part->Wound({part->polygonCollider->ClosestPoint(blast.center)}, MeshMaterial::METAL,
                    int(std::lround(kBlastHolePixels * f)));
        part->TakeDameBoomb(blast.damage);
        if (part && part->polygonCollider) Push(blast, part->polygonCollider.Get(), f);
    }
}

void Burn(Vector2 center, float range, float dameBurn) { BurnAlong(center, center, range, dameBurn); }

void BurnAlong(Vector2 from, Vector2 to, float range, float dameBurn) {
    Vector2 way = to - from;
    std::vector<Collider*> touched;
    if (way.Magnitude() < 0.0001f) {
        touched = Physics::OverlapCircleAll(to, range, Physics::AllLayers);
    } else {
        for (const RaycastHit& hit : Physics::CircleCastAll(from, range, way, way.Magnitude(), Physics::AllLayers))
            touched.push_back(hit.collider);
    }
    std::vector<Ref<MaterialCustom>> caught;
    for (Collider* c : touched)
        if (auto* m = c->gameObject()->GetComponent<MaterialCustom>()) caught.emplace_back(m);
    for (const Ref<MaterialCustom>& m : caught)
        if (m) m->Burn(dameBurn);
}

}  // namespace Blast
