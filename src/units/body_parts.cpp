/*
 * Keeps the health of one body part and turns its loss into wounds, new joint limits and, at zero,
 * breaking off. Hits, landings and burning all end in UpdateHP, which sets the band flags and
 * calls OnDeath; a snapped joint gets there through OnJointBreak. TakeDmg also charges the unit
 * while the part is attached, whereas burning and TakeDameBoomb lower the part's own health. These
 * paths share isBrokenBodyPart, which keeps a part from breaking off twice. Freezing locks the
 * joint until DisableFreeze puts the band's limits back.
 */
#include "units/body_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pictures/mesh_can_break.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "pools/main_id.h"
#include "units/arms.h"
#include "units/balance.h"
#include "units/listening_event.h"
#include "units/unit.h"

namespace {
// Bit n of the mask stands for layer n: a mask of 8 holds layer 3 alone. No object counts as not
// in the mask.
bool InMask(int mask, const SceneObject* o) { return o && ((mask >> o->layer()) & 1); }
// Landing damage starts above this.
constexpr float kLandingThreshold = 8;
// Radius in world units of the blood mark of a hit that does not cut.
constexpr float kBloodRange = 0.04f;
}  // namespace

std::string BodyParts::BodyPartsID() const { return ExtensionMethods::MainID(gameObject()); }

// The low flag is tested first because a part in the low band usually carries the medium flag too.
const char* BodyParts::Band() const { return isFalenBodyPart ? "low" : isDownBodyPart ? "medium" : "high"; }

void BodyParts::Awake() {
    // The joint must be found before SetJoint2D below, which does nothing without one.
    if (!joint2D) joint2D.Reset(GetComponent<HingeJoint>());
    if (IsApplyConfigAngle) SetJoint2D(AngleHigh);
    if (!balance) balance.Reset(GetComponent<Balance>());
    myArm.Reset(GetComponent<Arms>());
    mainBody.Reset(GetComponentInParent<Unit>());
    rgBody.Reset(GetComponent<RigidBody>());
    // Parts stand, walk and lie on the map: their resting contacts gain nothing from the sweep.
    if (rgBody) rgBody->SetSweepsResting(false);
    polygonCollider.Reset(GetComponent<Collider>());
    picture_.Reset(GetComponent<SpriteRenderer>());
    if (!meshBreak) meshBreak.Reset(GetComponent<MeshCanBreak>());
    // The part's own wound colours, where the template gives them.
    if (meshBreak && Minor != Major) {
        meshBreak->Minor = Minor;
        meshBreak->Major = Major;
    }
    // Only direct children are searched, and the first match is kept. A part without one still
    // freezes, with no effect shown.
    for (Transform* c : transform()->children())
        if (c->gameObject()->name() == "Freeze") {
            FxFreeze.Reset(c);
            break;
        }
}

void BodyParts::Init() {
    Vector3 s = transform()->localScale();
    startSize = {s.x, s.y};
    isBrokenBodyPart = false;
    currentBodyPartsHP = MaxBodyPartsHP;
}

// ---- damage ----

void BodyParts::TakeDmg(float dmg, const std::vector<Vector2>& pointHit, Transform*, MeshMaterial material,
                        int rangeBreakMesh, bool) {
    if (!std::isfinite(dmg)) return;
    Wound(pointHit, material, rangeBreakMesh);
    // A loose part no longer reaches its unit.
    if (!isBrokenBodyPart && mainBody) mainBody->UpdateHp(mainBody->currentHp - dmg);
    // This comes after the unit is charged: UpdateHP may break the part off and set
    // isBrokenBodyPart, and the damage of that last hit would then not reach the unit.
    UpdateHP(currentBodyPartsHP - dmg);
}

void BodyParts::Wound(const std::vector<Vector2>& pointHit, MeshMaterial material, int rangeBreakMesh) {
    if (!meshBreak) return;
    for (Vector2 p : pointHit) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // A hole needs both a range above 0 and a material this picture accepts; otherwise the
        // point gets a blood mark.
        if (rangeBreakMesh > 0 && meshBreak->IsContainMeshMaterial(material)) meshBreak->MakeAHole(p, rangeBreakMesh);
        else meshBreak->MakeABlood(p, kBloodRange);
    }
}

void BodyParts::TakeDameBoomb(float dmg) {
    if (!std::isfinite(dmg)) return;
    UpdateHP(currentBodyPartsHP - dmg);
}

// Here value is the health the part is left with, not an amount to take off, and the wound
// arguments are ignored.
void BodyParts::UpdateHpWithImpact(float value, bool, const std::vector<Vector2>&, Transform*, MeshMaterial, int,
                                   bool) {
    UpdateHP(value);
}

void BodyParts::AddForceImpact(float luc, Vector2 direction) {
    if (!rgBody || !std::isfinite(luc)) return;
    // The direction gives only the way and luc the strength: (3, 4) with 10 pushes by (6, 8). A
    // direction of almost no length gives no push, which avoids dividing by zero.
    Vector2 push = direction.Magnitude() > 0.00001f ? direction.Normalized() * luc : Vector2{0, 0};
    rgBody->AddForce(push, ForceMode::Force);
}

void BodyParts::UpdateHP(float value) {
    // Not a number would leave the part unkillable: refused.
    if (!std::isfinite(value)) return;
    currentBodyPartsHP = value;
    bool crossed = false;
    // The flags are set here and not cleared when health rises, so each band is entered once. A
    // hit that passes both limits sets both flags, and the joint is then set once, for the low
    // band.
    if (value <= MediumBodyPartsHP && !isDownBodyPart) isDownBodyPart = crossed = true;
    if (value <= LowBodyPartsHP && !isFalenBodyPart) isFalenBodyPart = crossed = true;
    if (crossed) ApplyBandJoint();
    if (value <= 0 && !isBrokenBodyPart) OnDeath(false);
}

// ---- joint ----

void BodyParts::SetJoint2D(Vector3 settings) {
    if (!joint2D) return;
    float lower = settings.x, upper = settings.y;
    // The limits are authored facing right; a mirrored unit turns its joints the other way.
    if (transform()->lossyScale().x < 0) {
        // Mirroring swaps the limits as well as their signs, so that lower stays below upper: -10
        // to 60 becomes -60 to 10.
        lower = -settings.y;
        upper = -settings.x;
    }
    if (!joint2D->useLimits()) joint2D->SetUseLimits(true);
    joint2D->SetLimits(lower, upper);
    // 0 (or less, or not a number) means unbreakable, not "breaks at once".
    float force = settings.z > 0 && std::isfinite(settings.z) ? settings.z : std::numeric_limits<float>::infinity();
    joint2D->SetBreakForce(force);
    joint2D->SetBreakTorque(force);
}

void BodyParts::ApplyBandJoint() {
    // A frozen joint stays locked; thawing applies the band it reached meanwhile.
    if (IsFreeze) return;
    SetJoint2D(isFalenBodyPart ? AngleLow : isDownBodyPart ? AngleMedium : AngleHigh);
}

void BodyParts::OnJointBreak(Joint* joint) {
    // Other joints on the object are ignored, and so is a part already loose.
    if (joint != joint2D.Get() || isBrokenBodyPart) return;
    // The unit loses what the part had left, as TakeDmg has already charged it for earlier hits: a
    // part torn off with 30 health costs the unit 30.
    if (mainBody) mainBody->UpdateHp(mainBody->currentHp - currentBodyPartsHP);
    if (listeningEvent) listeningEvent->OnBreakJoint.Invoke();
    OnDeath(false);
}

// ---- breaking off, death and revival ----

void BodyParts::OnDeath(bool inUnit) {
    // Balance and arm are switched off with the joint, or they would go on turning the loose part
    // toward its pose.
    if (joint2D) joint2D->SetEnabled(false);
    if (balance) balance->SetEnabled(false);
    if (myArm) myArm->SetEnabled(false);
    if (listeningEvent) listeningEvent->DestroyAction.Invoke();
    // With inUnit true the part stays in the unit's list.
    if (!inUnit && mainBody) {
        if (IsWeakness) mainBody->UpdateHp(-1);
        mainBody->RemoveInChilden(this);
    }
    // The listed parts come away with this one: their joints stay on, but marked as broken they no
    // longer pass damage to the unit, and UpdateHP no longer calls OnDeath for them.
    for (const Ref<BodyParts>& child : balancesChildren) {
        if (!child) continue;
        child->isBrokenBodyPart = true;
        child->DisableChildrenBalance();
    }
    if (rgBody) {
        rgBody->SetSimulated(true);
        rgBody->SetCollisionDetection(CollisionDetectionMode::Discrete);
    }
    isBrokenBodyPart = true;
    if (mainBody) mainBody->UpdateHp(-1);
}

void BodyParts::SetBreakBody() {
    float t = LowBodyPartsHP - 0.1f;
    if (currentBodyPartsHP > t) currentBodyPartsHP -= t;
    if (currentBodyPartsHP <= LowBodyPartsHP && !isFalenBodyPart) {
        isFalenBodyPart = true;
        ApplyBandJoint();
    }
}

// Switches on again what OnDeath switched off on this part. The parts listed in balancesChildren
// are not touched and need their own call.
void BodyParts::OnRevival() {
    if (joint2D) joint2D->SetEnabled(true);
    if (balance) balance->SetEnabled(true);
    if (myArm) myArm->SetEnabled(true);
    if (rgBody) {
        rgBody->SetSimulated(true);
        rgBody->SetCollisionDetection(CollisionDetectionMode::Discrete);
    }
    UpdateHP(MaxBodyPartsHP);
    isBrokenBodyPart = false;
}

// ---- switches ----

void BodyParts::SetGravity(float gravity) {
    if (rgBody && std::isfinite(gravity)) rgBody->SetGravityScale(gravity);
}

void BodyParts::SetEnableBalance(bool isAct) {
    if (balance) balance->SetForce(isAct);
}

void BodyParts::DisableChildrenBalance() {
    // This acts on the part itself, not on its children. Balance is paused, not disabled, so
    // SetEnableBalance(true) is enough to resume it.
    if (balance) SetEnableBalance(false);
    if (myArm) myArm->SetEnabled(false);
}

// ---- burning and freezing ----

void BodyParts::StartBurn(Color change, float dmg, float rate) {
    CurrentChange = change;
    // Values that are not finite fall back to no damage and a 0.1 s step.
    DmgCorrosive = std::isfinite(dmg) ? dmg : 0;
    RateCorrosive = std::isfinite(rate) ? rate : 0.1f;
    IsCorrosive = true;
    if (picture_) picture_->color = change;
    // A second call while burning starts no second loop, so damage does not stack; the running one
    // reads the new damage and rate from the fields.
    if (!burning_.running()) burning_ = Routines::Start(this, Burning());
}

Routine BodyParts::Burning() {
    // As burning materials do: the part loses DmgCorrosive every RateCorrosive seconds (never
    // faster than a physics step) until it stops burning or is used up.
    while (IsCorrosive && currentBodyPartsHP > 0) {
        co_await Wait(std::max(RateCorrosive, 0.02f));
        // Burning may have been stopped during the wait; without this test the part would lose
        // health once more.
        if (!IsCorrosive) break;
        UpdateHP(currentBodyPartsHP - DmgCorrosive);
    }
}

void BodyParts::DespawnFireFX() {
    for (const Ref<SceneObject>& fx : CorrosiveFXs)
        if (fx) GameObjectExtension::Despawn(fx.Get());
    // Emptying the list keeps a later call from despawning the same effects again.
    CorrosiveFXs.clear();
}

void BodyParts::StartFreeze() {
    if (!IsCanFreeze) return;
    // Freezing puts the fire out first, so a part does not go on losing health to it while frozen.
    if (IsCorrosive) {
        DespawnFireFX();
        IsCorrosive = false;
        Routines::Stop(burning_);
    }
    if (joint2D) {
        float angle = joint2D->jointAngle();
        if (!joint2D->useLimits()) joint2D->SetUseLimits(true);
        // Equal limits pin the joint at the angle it has now. The break torque is left as it was;
        // only the break force changes.
        joint2D->SetLimits(angle, angle);
        joint2D->SetBreakForce(BreakForceInFreeze);
    }
    if (FxFreeze) FxFreeze->gameObject()->SetActive(true);
    IsFreeze = true;
}

void BodyParts::DisableFreeze() {
    if (!IsFreeze) return;
    // The flag must be cleared first, as ApplyBandJoint returns at once while the part is frozen.
    IsFreeze = false;
    ApplyBandJoint();
    if (FxFreeze) FxFreeze->gameObject()->SetActive(false);
}

// ---- landing ----

void BodyParts::OnCollisionBegin(const Collision& collision) {
    SceneObject* other = collision.otherObject();
    if (InMask(isHideImpact, other)) return;
    // A loose part with no unit is hurt by any contact.
    if (mainBody && !InMask(isGround, other)) return;
    if (!rgBody) return;
    // The speed of the impact: how fast the part came at the surface (along the contact normal),
    // before the solver stopped it. A foot sweeping along the ground in a stride is no landing.
    Vector2 v = collision.relativeVelocity();
    const std::vector<ContactPoint>& contacts = collision.contacts();
    // Only the share along the normal counts: (5, -2) on a floor with normal (0, 1) gives 2, not
    // 5.4. Without contacts the whole speed is used.
    float speed = contacts.empty() ? v.Magnitude() : std::fabs(Vector2::Dot(v, contacts[0].normal));
    float dmg = std::fabs(speed * rgBody->mass() * ParameterPhysic);
    // The threshold is a gate, not a deduction: speed 10, mass 2 and factor 0.5 deal the full 10,
    // while speed 6 gives 6 and does nothing.
    if (dmg > kLandingThreshold) {
        std::vector<Vector2> points;
        for (const ContactPoint& p : collision.contacts()) points.push_back(p.point);
        TakeDmg(dmg, points, collision.otherTransform(), MeshMaterial::FLESH, ParameterRangeBreakWithImpact, true);
    }
}

REFLECT(BodyParts, Component, FIELD(Codename), FIELD(IsWeakness), FIELD(IsCanBurn), FIELD(IsCanCorrosive),
        FIELD(MaxBodyPartsHP), FIELD(MediumBodyPartsHP), FIELD(LowBodyPartsHP), FIELD(ParameterPhysic),
        FIELD(ParameterRangeBreakWithImpact), FIELD(isDownBodyPart), FIELD(isFalenBodyPart), FIELD(isBrokenBodyPart),
        FIELD(IsApplyConfigAngle), FIELD(AngleHigh), FIELD(AngleMedium), FIELD(AngleLow), FIELD(Minor),
        FIELD(Moderate), FIELD(Major), FIELD(currentBodyPartsHP), FIELD(joint2D), FIELD(balance), FIELD(IsCorrosive),
        FIELD(IsCorrosived), FIELD(RangeDetectedBurning), FIELD(BoneCollider), FIELD(isGround), FIELD(isHideImpact),
        FIELD(balancesChildren), FIELD(listeningEvent), FIELD(RateCorrosive), FIELD(BreakForceInFreeze),
        FIELD(IsFreeze), FIELD(IsCanFreeze), FIELD(meshBreak), METHOD(TakeDameBoomb), METHOD(StartFreeze), METHOD(DisableFreeze),
        METHOD(SetGravity), METHOD(SetEnableBalance), METHOD(SetBreakBody), METHOD(OnRevival), METHOD(Init))
