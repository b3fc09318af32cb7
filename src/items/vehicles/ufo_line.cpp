/*
 * Turns the beam's trigger events into catches and releases on its UFOAction. A collider without a
 * unit is handled alone; for units, unitPartsInside_ records which colliders overlap, so the first
 * one in catches all the parts and the last one out releases them. Catch also sets the body's
 * gravity to gravityLift, which UFOAction later puts back to 1.
 */
#include "items/vehicles/ufo_line.h"

#include <algorithm>

#include "items/vehicles/ufo_action.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "units/body_parts.h"
#include "units/unit.h"

namespace {
// Null for a collider with no BodyParts on itself or its parents, which marks it as a loose
// object.
Unit* UnitOf(const Collider* c) {
    const BodyParts* bp = c ? c->gameObject()->GetComponentInParent<BodyParts>() : nullptr;
    return bp ? bp->MainBody() : nullptr;
}

// Every collider of the unit's parts.
std::vector<Collider*> PartColliders(const Unit* u) {
    std::vector<Collider*> out;
    for (const Ref<BodyParts>& bp : u->bodyParts) {
        if (!bp) continue;
        for (const Ref<Collider>* c : {&bp->polygonCollider, &bp->BoneCollider})
            if (*c) out.push_back(c->Get());
    }
    return out;
}
}  // namespace

void UFOLine::Catch(Collider* c) {
    // A collider already listed is refused, so its gravity is not set again. The trigger handlers
    // check UFOAction before they come here.
    if (!UFOAction->Catch(c)) return;
    if (RigidBody* rb = c->attachedRigidbody()) rb->SetGravityScale(gravityLift);
}

bool UFOLine::Inside(const Unit* u) {
    std::erase_if(unitPartsInside_, [](const Ref<Collider>& c) { return !c; });
    return std::any_of(unitPartsInside_.begin(), unitPartsInside_.end(),
                       [u](const Ref<Collider>& c) { return UnitOf(c.Get()) == u; });
}

void UFOLine::OnTriggerBegin(Collider* other) {
    if (!UFOAction) return;
    Unit* u = UnitOf(other);
    if (!u) {
        Catch(other);
        return;
    }
    // Asked before the collider is listed; afterwards its own entry would make the unit look
    // already inside, and nothing would be caught.
    bool first = !Inside(u);
    if (std::none_of(unitPartsInside_.begin(), unitPartsInside_.end(),
                     [other](const Ref<Collider>& c) { return c.Get() == other; }))
        unitPartsInside_.emplace_back(other);
    if (!first) return;
    Catch(other);
    for (Collider* c : PartColliders(u)) Catch(c);
}

void UFOLine::OnTriggerEnd(Collider* other) {
    if (!UFOAction) return;
    Unit* u = UnitOf(other);
    if (!u) {
        UFOAction->Release(other);
        return;
    }
    // Unlisted before Inside is asked. With a hand and a foot in the beam, the hand leaving
    // changes nothing; the foot leaving then releases every part.
    std::erase_if(unitPartsInside_, [other](const Ref<Collider>& c) { return c.Get() == other; });
    if (Inside(u)) return;
    UFOAction->Release(other);
    for (Collider* c : PartColliders(u)) UFOAction->Release(c);
}

// A beam switched off (its ship gone) holds nobody up.
void UFOLine::OnDisable() {
    unitPartsInside_.clear();
    if (UFOAction) UFOAction->ReleaseAll();
}

REFLECT(UFOLine, Component, FIELD(UFOAction), FIELD(gravityLift))
