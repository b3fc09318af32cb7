/*
 * Delivers damage from flying bodies to the body parts they touch. The collision kind accepts one
 * contact per life, possibly after a wait. The trigger kind feeds both physics callbacks and a
 * cast along its path through Touch, Contact and OnActive, which spend its budget, weaken its push
 * and let it fly on, stick or stop. The particle kind calls Contact directly and replaces Stop.
 * Trigger bullets are reused, so OnDespawn resets the flight state and raises flight_, which
 * running code compares to notice that its flight has ended.
 */
#include "items/firearms/projectile.h"

#include <algorithm>

#include "items/item_hooks.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "units/body_parts.h"
#include "units/status_items.h"
#include "units/unit.h"
#include "world/material_custom.h"

void Projectile::OnCollisionBegin(const Collision& c) {
    SceneObject* other = c.otherObject();
    // A contact outside the layer mask leaves hit_ false, so it does not use up the one hit.
    if (hit_ || !other || !StatusItems::InMask(layer, other->layer())) return;
    hit_ = true;
    std::vector<Vector2> points;
    // The points are copied and the object is held by Ref because Hit may resume Delay seconds
    // later, when this collision is over.
    for (const ContactPoint& p : c.contacts()) points.push_back(p.point);
    Routines::Start(this, Hit(Ref<SceneObject>(other), std::move(points)));
}

// If the touched object is gone after the wait, the damage is skipped, but the event and the
// despawn still happen.
Routine Projectile::Hit(Ref<SceneObject> touched, std::vector<Vector2> points) {
    if (Delay > 0) co_await Wait(Delay);
    if (touched)
        if (BodyParts* bp = StatusItems::TouchedPart(touched.Get(), true))
            bp->TakeDmg(Dmg, points, nullptr, materialCanBreak, RangeBreak, false);
    OnActiveEvent.Invoke();
    GameObjectExtension::Despawn(gameObject());
}

void Projectile::ForceActive() {
    Vector2 at = Vector2(transform()->position());
    // Damage is dealt per collider, at its point nearest the centre, with no falloff over
    // distance.
    for (Collider* c : Physics::OverlapCircleAll(at, range, layer))
        if (BodyParts* bp = StatusItems::TouchedPart(c->gameObject(), true))
            bp->TakeDmg(Dmg, {c->ClosestPoint(at)}, nullptr, materialCanBreak, RangeBreak, false);
    OnActiveEvent.Invoke();
    GameObjectExtension::Despawn(gameObject());
}

// References set in the template win; empty ones are looked up on this object. The push is
// remembered here, before hits scale it down, so that OnDespawn can restore it.
void ProjectileTrigger::Awake() {
    if (!MyCollider) MyCollider.Reset(GetComponent<Collider>());
    if (!myRigidbody) myRigidbody.Reset(GetComponent<RigidBody>());
    if (!MyMaterialCustom) MyMaterialCustom.Reset(GetComponent<MaterialCustom>());
    authoredForce_ = ForceImpac;
}

// With a BreakThrough of 100 and 30 already spent, 70 is left. Without an own material the budget
// starts at 0, so a positive resistForce is enough to stop the bullet.
float ProjectileTrigger::GetTotalBreakThrough() const {
    return (MyMaterialCustom ? MyMaterialCustom->BreakThrough : 0) - CurrentForceEliminate;
}

void ProjectileTrigger::Init(float value, float forceImpact, MeshMaterial meshMaterial, int rangeBreak) {
    Dmg = value;
    ForceImpac = forceImpact;
    materialCanBreak = meshMaterial;
    RangeBreak = rangeBreak;
}

void ProjectileTrigger::Stop() {
    // The latch prevents a second despawn in the same flight; OnDespawn opens it again.
    if (gone_) return;
    gone_ = true;
    GameObjectExtension::Despawn(gameObject());
}

void ProjectileTrigger::SpawnImpact(const std::string& name, Vector2 at) {
    if (auto fx = FxObject.Get()) {
        GameObjectExtension::DespawnDelay(GameObjectExtension::Spawn(fx, {at.x, at.y, 0}), FxSeconds);
        return;
    }
    GameObjectExtension::SpawnEffect(name + "_In_FXImpact", {at.x, at.y, 0}, FxSeconds);
}

// The sweep runs first so that colliders crossed on the way are handled before this one. If one of
// them ended the flight, the reset has already cleared gone_, so the flight number is what reveals
// it and keeps this touch from counting against the next flight.
void ProjectileTrigger::OnTriggerBegin(Collider* other) {
    uint32_t flight = flight_;
    Sweep();
    if (flight == flight_) Touch(other, Vector2(transform()->position()));
}

void ProjectileTrigger::Touch(Collider* other, Vector2 at) {
    if (!other || std::find(touched_.begin(), touched_.end(), other) != touched_.end()) return;
    // Recorded before it is handled, so a collider reported by both the cast and the trigger
    // callback costs the budget once.
    touched_.push_back(other);
    Contact(other, at);
}

void ProjectileTrigger::Sweep() {
    Vector2 now(transform()->position());
    Vector2 from = sweptTo_;
    bool first = !swept_;
    // The first look after a spawn just records the position; a cast then would start where the
    // previous flight ended. Steps shorter than 0.0001 are skipped too, which keeps the division
    // by length below valid.
    swept_ = true;
    sweptTo_ = now;
    Vector2 path = now - from;
    float length = path.Magnitude();
    if (first || gone_ || IsFixed || length < 1e-4f) return;
    // What the bullet's collider could meet at all: its layer's partners, not the pairs told to
    // ignore it (the shooter's own unit).
    Collider* self = MyCollider.Get();
    const uint32_t flight = flight_;
    int mask = (BlockLayer | ImpactLayer) & Physics::GetLayerCollisionMask(self ? self->gameObject()->layer() : gameObject()->layer());
    for (const RaycastHit& h : Physics::RaycastAll(from, path / length, length, mask)) {
        // Stopped on the way, it is back in its pool (and reset) already.
        if (gone_ || flight != flight_) return;
        if (h.collider != self && !(self && Physics::GetIgnoreCollision(self, h.collider))) Touch(h.collider, h.point);
    }
}

void ProjectileTrigger::Contact(Collider* other, Vector2 at) {
    if (gone_ || IsFixed || !other) return;
    int l = other->gameObject()->layer();
    // Blocking is tested first, so a layer present in both masks stops the bullet and does no
    // damage.
    if (StatusItems::InMask(BlockLayer, l)) {
        SpawnImpact(FXBlockCodeName, other->ClosestPoint(at));
        Stop();
        return;
    }
    if (StatusItems::InMask(ImpactLayer, l)) OnActive(other, at);
}

// Resolves what was touched, through the hook and then the component, and returns early if it has
// neither a material nor a body part. Resistance above the remaining budget stops the bullet
// before damage, push or OnActiveEvent.
void ProjectileTrigger::OnActive(Collider* c, Vector2 at) {
    if (!c || gone_) return;
    const MaterialCustom* m = CallHook(ItemHooks::Get().GetMaterialCustoms, c->gameObject()->GetInstanceID());
    if (!m) m = c->gameObject()->GetComponent<MaterialCustom>();
    bool onUnit = StatusItems::InMask(UnitLayer, c->gameObject()->layer());
    BodyParts* bp = onUnit ? StatusItems::TouchedPart(c->gameObject(), false) : nullptr;
    // Body parts carry no material: flesh spends nothing of the budget.
    if (!m && !bp) return;
    float resist = m ? m->resistForce : 0;
    Vector2 p = c->ClosestPoint(at);
    if (resist > GetTotalBreakThrough()) {
        Stop();
        return;
    }
    if (bp) {
        bp->TakeDmg(Dmg, {p}, nullptr, materialCanBreak, RangeBreak, false);
        if (bp->mainBody) SpawnImpact(bp->mainBody->CodeName(), p);
        if (IsCanFixed && !IsFixed) {
            // Collider and body are switched off before parenting, so physics no longer moves the
            // stuck bullet and it follows the part. IsFixed then makes Contact and Sweep ignore
            // it, and the timed despawn replaces Stop().
            if (MyCollider) MyCollider->SetEnabled(false);
            if (myRigidbody) myRigidbody->SetSimulated(false);
            transform()->SetPosition({p.x, p.y, 0});
            transform()->SetParent(c->transform(), true);
            GameObjectExtension::DespawnDelay(gameObject(), StuckSeconds);
            IsFixed = true;
            OnFixedEvent.Invoke();
        }
    }
    if (RigidBody* rb = c->attachedRigidbody()) {
        Vector2 d = p - at;
        // The push points from the touch position to the collider's nearest point; when the two
        // coincide there is no direction, so no force is added.
        if (d.Magnitude() > 0.00001f) rb->AddForce(d.Normalized() * ForceImpac, ForceMode::Force);
    }
    // With a budget of 100, a resistance of 60 is passed but leaves 40, and since 60 exceeds 40
    // the bullet stops after this hit; a resistance of 40 leaves 60 and it flies on. At the
    // default 15 percent the push falls from 200 to 170, then to 144.5.
    CurrentForceEliminate += resist;
    ForceImpac *= 1 - RatiForceReduce();
    if (!IsFixed && resist > GetTotalBreakThrough()) Stop();
    OnActiveEvent.Invoke();
}

void ProjectileTrigger::OnDespawn() {
    // Listeners run before the reset, while IsFixed and the spent budget still describe the flight
    // that ended.
    OnDestroyEvent.Invoke();
    CurrentForceEliminate = 0;
    if (MyCollider) MyCollider->SetEnabled(true);
    if (myRigidbody) myRigidbody->SetSimulated(true);
    IsFixed = false;
    // Reuse starts from the authored push: the decay belongs to one flight only.
    ForceImpac = authoredForce_;
    gone_ = false;
    swept_ = false;
    touched_.clear();
    flight_++;
}

void ProjectileParticel::OnParticleTrigger(ParticleSystem& system, const std::vector<ParticleTriggerHit>& entered) {
    // Handling a hit can take this object away, so it is watched through a Ref and the loop ends
    // once it is gone or inactive.
    Ref<SceneObject> self(gameObject());
    system_ = &system;
    for (const ParticleTriggerHit& h : entered) {
        Particle& p = system.particles()[size_t(h.particle)];
        if (p.remainingLifetime <= 0) continue;  // stopped by an earlier splash this frame
        p.startColor = Color::red();
        // Together with system_, this tells Stop() which particle to end; both are cleared after
        // the loop, so a Stop() outside it does nothing.
        particle_ = h.particle;
        Contact(h.collider, system.WorldPosition(p));
        if (!self || !self->activeInHierarchy()) break;
    }
    system_ = nullptr;
    particle_ = -1;
}

// gone_ is left false on purpose of the shared state: Contact would otherwise turn away the
// remaining particles of the spray.
void ProjectileParticel::Stop() {
    if (system_ && particle_ >= 0) system_->particles()[size_t(particle_)].remainingLifetime = 0;
}

REFLECT(Projectile, Component, FIELD(CodeName), FIELD(Dmg), FIELD(Delay), FIELD(layer), FIELD(materialCanBreak),
        FIELD(RangeBreak), FIELD(range), FIELD(OnActiveEvent), METHOD(ForceActive))
REFLECT(ProjectileTrigger, Component, FIELD(CodeName), FIELD(Dmg), FIELD(ImpactLayer), FIELD(BlockLayer),
        FIELD(UnitLayer), FIELD(materialCanBreak), FIELD(RangeBreak), FIELD(rangeForceActive), FIELD(MyCollider),
        FIELD(myRigidbody), FIELD(MyMaterialCustom), FIELD(ForceImpac), FIELD(ratiForceReduce),
        FIELD(CurrentForceEliminate), FIELD(FxObject), FIELD(FXBlockCodeName), FIELD(OnActiveEvent),
        FIELD(OnFixedEvent), FIELD(OnDestroyEvent), FIELD(IsCanFixed), FIELD(IsFixed))
REFLECT(ProjectileParticel, ProjectileTrigger)
