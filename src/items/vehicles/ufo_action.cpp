/*
 * Keeps the list of held colliders and times how long the beam holds them. Catch and Release edit
 * the list; FindVisibleTargets adds frame time to currentAtk while something is listed, then drops
 * the catch, spawns a bolt and counts anew. Lifting is left to the caller of Catch: here gravity
 * is only set back to 1.
 */
#include "items/vehicles/ufo_action.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"

namespace {
void Fall(Collider* c) {
    if (RigidBody* rb = c ? c->attachedRigidbody() : nullptr) rb->SetGravityScale(1);
}
}  // namespace

bool UFOAction::Catch(Collider* c) {
    if (!c ||
        std::any_of(collidersStay.begin(), collidersStay.end(), [c](const Ref<Collider>& r) { return r.Get() == c; }))
        return false;
    collidersStay.emplace_back(c);
    return true;
}

bool UFOAction::Release(Collider* c) {
    auto it =
        std::find_if(collidersStay.begin(), collidersStay.end(), [c](const Ref<Collider>& r) { return r.Get() == c; });
    if (it == collidersStay.end()) return false;
    collidersStay.erase(it);
    Fall(c);
    return true;
}

void UFOAction::LetGo() {
    for (const Ref<Collider>& c : collidersStay) Fall(c.Get());
}

void UFOAction::ReleaseAll() {
    LetGo();
    collidersStay.clear();
    currentAtk = 0;
}

void UFOAction::FindVisibleTargets() {
    // Destroyed colliders leave empty handles, which would otherwise keep the timer running. An
    // empty list pauses currentAtk but does not reset it.
    std::erase_if(collidersStay, [](const Ref<Collider>& c) { return !c; });
    if (collidersStay.empty()) return;
    if (particle && !particle->isPlaying()) particle->Play();
    // The call that passes the limit still only counts: at 2.99 plus 0.02 it returns with 3.01,
    // and the next call lets go.
    if (currentAtk <= DurationAtk) {
        currentAtk += Time::deltaTime;
        return;
    }
    if (particle) particle->Stop();
    LetGo();
    if (std::shared_ptr<Template> t = PushDownObj.Get()) {
        Transform* from = Spam ? Spam.Get() : transform();
        GameObjectExtension::Spawn(t, from->position(), from);
    }
    currentAtk = 0;
}

REFLECT(UFOAction, Component, FIELD(particle), FIELD(Spam), FIELD(PushDownObj), FIELD(DurationAtk),
        METHOD(FindVisibleTargets))
