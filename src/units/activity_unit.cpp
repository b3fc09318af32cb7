/*
 * Drives a unit in battle and applies what the panel changes on it. Init sets the range and its
 * circle, and StartAutoAtk flips ReadyFight; while that is on, each Update runs AutoAttack, which
 * picks a target, turns the unit, sets its walk and then calls the listeners. Finding enemies,
 * holding items and the follow camera go through UnitHooks. Awake records the masses that
 * SetWeightless and OnSpawn work from.
 */
#include "units/activity_unit.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "pools/main_id.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/unit_hooks.h"
#include "util/extension_methods.h"
#include "util/extension_physics.h"
#include "util/spawn_scale.h"

void ActivityUnit::Awake() {
    if (!unit) unit.Reset(GetComponent<Unit>());
    // Masses as the template made them: a reused unit is weighed against these, not against what
    // its last life left.
    for (RigidBody* rb : gameObject()->GetComponentsInChildren<RigidBody>(true)) authoredMass_.emplace_back(rb, rb->mass());
}

void ActivityUnit::Init() {
    RangeLockAt = RangeLockAtConfig;
    if (FxRangeAtk) {
        // The circle is scaled by its diameter: a range of 3 gives 6. SetRangeAtk keeps the same
        // rule.
        FxRangeAtk->transform()->SetLocalScale({2 * RangeLockAt, 2 * RangeLockAt, 1});
        ShowFXRangeAtk(false);
        Vector2 p = unit ? unit->PosMain() : Vector2{};
        FxRangeAtk->transform()->SetPosition({p.x, p.y, 0});
    }
    // StartAutoAtk is a toggle, so this switches fighting on only while ReadyFight is still false.
    if (attackInAwake) StartAutoAtk();
}

void ActivityUnit::StartAutoAtk() {
    ReadyFight = !ReadyFight;
    if (ReadyFight) {
        BeginAutoAtk.Invoke(Ref<ActivityUnit>(this));
    } else {
        // Switching off stops the walk it drove and forgets the target.
        targetEnemy.Reset(nullptr);
        if (unit) unit->xDir = 0;
        EndAutoAtk.Invoke(Ref<ActivityUnit>(this));
    }
}

void ActivityUnit::UpdateTarget() {
    float dis = 0;
    Unit* t = unit ? CallHook(UnitHooks::Get().GetNearestEnemyOf, unit.Get(), dis) : nullptr;
    // The test is strict: an enemy exactly at RangeLockAt is out of range, and the old target is
    // dropped.
    targetEnemy.Reset(t && dis < RangeLockAt ? t : nullptr);
}

void ActivityUnit::AutoAttack() {
    if (!unit) return;
    UpdateTarget();
    // Face the target; then walk the way the unit faces. The attack listeners run last, so a
    // weapon that strikes this frame stops the walk (UpdateAnimAtkOrWalk).
    if (Unit* t = targetEnemy.Get()) {
        float side = t->PosMain().x - unit->PosMain().x;
        // A negative product means the target is behind: at side -2 with view direction 1 it is
        // -2, so the unit turns. At side 0 it keeps its facing.
        if (side * unit->xDirView() < 0) unit->Flip(0);
    }
    unit->xDir = unit->xDirView();
    OnAutoAtk.Invoke(Ref<ActivityUnit>(this));
}

void ActivityUnit::Update() {
    if (ReadyFight) AutoAttack();
}

void ActivityUnit::SetRangeAtk(float ratio) {
    // A refused value leaves the old range and circle. 0 is accepted and leaves no target in
    // range.
    if (!std::isfinite(ratio) || ratio < 0) return;
    RangeLockAt = ratio;
    if (FxRangeAtk) FxRangeAtk->transform()->SetLocalScale({2 * ratio, 2 * ratio, 1});
    ShowFXRangeAtk(true);
}

void ActivityUnit::ShowFXRangeAtk(bool avt) {
    if (!FxRangeAtk) return;
    // One fade at a time: a new call ends the running one.
    fade_.Kill();
    if (!avt) {
        FxRangeAtk->color = {0, 0, 0, 0};
        return;
    }
    FxRangeAtk->color = FxRangeAtkOn;
    // The fade holds its own Ref to the circle and tests it at each step, so a circle destroyed
    // during the fade is not written to.
    Ref<SpriteRenderer> circle = FxRangeAtk;
    fade_ = Tweens::Value(FxRangeAtk.Get(), FxRangeAtkOn, Color{0, 0, 0, 0}, RangeFadeSeconds,
                          [circle](Color c) {
                              if (circle) circle->color = c;
                          });
}

void ActivityUnit::SetTeam(int id) {
    if (unit) unit->SetTeamID(id);
}

void ActivityUnit::Flip() {
    if (unit) unit->Flip(0);
}

void ActivityUnit::OnDrag(bool act) {
    if (unit) unit->SetDrag(!act);
}

void ActivityUnit::FreezeBodyParts(BodyParts* bodyParts) {
    if (bodyParts) ExtensionPhysics::ToggleFreezeAll(bodyParts->rgBody.Get());
}

void ActivityUnit::FreezeAllBodyParts() {
    if (!unit) return;
    for (const Ref<BodyParts>& bp : unit->bodyParts) FreezeBodyParts(bp.Get());
}

void ActivityUnit::SetWeightless(float raito) {
    if (!std::isfinite(raito) || raito <= 0) return;
    weightRatio_ = raito;
    // Each ratio is applied to the authored mass, not the current one, so changes do not pile up:
    // a mass of 2 becomes 3 at 1.5 and then 1 at 0.5.
    for (auto& [rb, mass] : authoredMass_)
        if (rb) rb->SetMass(mass * raito);
}

void ActivityUnit::OnSpawn() {
    if (weightRatio_ != 1) SetWeightless(1);
}

void ActivityUnit::Resize(float x, float y) {
    if (unit) unit->SetScale(SpawnScale::Clamp(x, y));
}

void ActivityUnit::ClickFollowCameraBattle() {
    if (unit) CallHook(UnitHooks::Get().ToggleFollowCamera, unit.Get());
}

void ActivityUnit::PickUpObj() {
    if (!unit) return;
    // The offset is added as it stands, without mirroring it for a unit that faces left.
    Vector2 center = unit->PosMain() + centerPickUp;
    Collider* nearest = nullptr;
    float best = 0;
    for (Collider* c : Physics::OverlapCircleAll(center, RangePickup, isCanPickUp)) {
        Vector3 p = c->transform()->position();
        // Distance is measured to the position of the collider's object, not to the edge of its
        // shape.
        float d = Vector2::Distance({p.x, p.y}, center);
        if (!nearest || d < best) {
            nearest = c;
            best = d;
        }
    }
    if (!nearest) return;
    // The item is looked up by the id of the topmost parent, since the collider may sit on a
    // child. If the nearest thing is not a known item, nothing is picked up; the next nearest is
    // not tried.
    BaseItemController* item = CallHook(UnitHooks::Get().GetItem,
        ExtensionMethods::MainID(ExtensionMethods::HighParent(nearest->transform())->gameObject()), false, false);
    if (item) CallHook(UnitHooks::Get().HoldItem, unit.Get(), item);
}

REFLECT(ActivityUnit, Component, FIELD(unit), FIELD(MaxTeamID), FIELD(RangeLockAtConfig), FIELD(attackInAwake),
        FIELD(centerPickUp), FIELD(RangePickup), FIELD(FxRangeAtk), FIELD(OnAutoAtk), FIELD(BeginAutoAtk),
        FIELD(EndAutoAtk), FIELD(isCanPickUp), FIELD(RangeLockAt), FIELD(ReadyFight), FIELD(FxRangeAtkOn),
        METHOD(Init), METHOD(StartAutoAtk), METHOD(SetRangeAtk), METHOD(ShowFXRangeAtk), METHOD(SetTeam),
        METHOD(Flip), METHOD(OnDrag), METHOD(FreezeAllBodyParts), METHOD(ClickFollowCameraBattle), METHOD(SetWeightless),
        METHOD(PickUpObj))
