/*
 * Runs a unit as a body of jointed parts, from set-up through walking, resting, burning and death
 * to removal. InitAwake has to come first, since it fills the lists that later methods loop over.
 * A total of 0 or below given to UpdateHp shuts the unit down and starts a delayed removal, which
 * Revival can still call off. FixedUpdate turns xDir into pushes and animator flags, or lets the
 * bodies of a standing unit sleep. Fire and acid share one routine, Spread, which starts itself
 * again for nearby parts.
 */
#include "units/unit.h"

#include <charconv>
#include <cmath>

#include "platform/base/datetime.h"
#include "platform/base/guid.h"
#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/animator.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "pools/resource_collections.h"
#include "pictures/mesh_can_break.h"
#include "units/activity_unit.h"
#include "units/apply_data_setup_mod.h"
#include "units/arms.h"
#include "units/balance.h"
#include "units/body_parts.h"
#include "units/unit_hooks.h"
#include "util/extension_physics.h"

namespace {
// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, and -180
// becomes 180.
float Wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
}  // namespace

// ---- queries ----

Vector2 Unit::PosMain() const {
    // The main body's object: right also before the body's first step after a spawn moved it.
    Vector3 p = (rgMainMovement ? rgMainMovement->transform() : transform())->position();
    return {p.x, p.y};
}

bool Unit::isRightHandAlive() const { return RighHand && RighHand->enabled(); }
bool Unit::isLeftHandAlive() const { return LeftHand && LeftHand->enabled(); }
float Unit::xDirView() const { return transform()->localScale().x; }
Vector3 Unit::DirectionMain() const { return xDirView() > 0 ? Vector3{1, 0, 0} : Vector3{-1, 0, 0}; }

BodyParts* Unit::GetBodyParts(const std::string& ID) const {
    // Ids are decimal instance ids: compare numbers, and only for text that is such an id.
    int n = 0;
    auto [end, ec] = std::from_chars(ID.data(), ID.data() + ID.size(), n);
    // The end check refuses trailing text such as "12a"; writing the number back refuses other
    // spellings such as "007" or "-0".
    if (ec != std::errc() || end != ID.data() + ID.size() || std::to_string(n) != ID) return nullptr;
    for (const Ref<BodyParts>& bp : bodyParts)
        if (bp && bp->gameObject()->GetInstanceID() == n) return bp.Get();
    return nullptr;
}

// ---- life cycle ----

void Unit::OnCreated() {
    id = NewGuid() + DateTime::UtcNow().ToString();
    IgnoreAll();
}

void Unit::InitAwake() {
    gameObject()->SetActive(true);
    // A second set-up starts the lists afresh instead of listing every part twice.
    bodyParts.clear();
    balances.clear();
    arms.clear();
    for (BodyParts* bp : gameObject()->GetComponentsInChildren<BodyParts>()) bodyParts.emplace_back(bp);
    for (Balance* b : gameObject()->GetComponentsInChildren<Balance>()) balances.emplace_back(b);
    for (Arms* a : gameObject()->GetComponentsInChildren<Arms>()) arms.emplace_back(a);
    if (!activityUnit) activityUnit.Reset(GetComponent<ActivityUnit>());
    // Full hit points from the start: a hit before the first frame must not find 0.
    isDeath = false;
    currentHp = MaxHp;
    // A recycled unit faces right again (the pool resets its scale): its limits follow.
    UpdateAngleJoint(xDirView());
    SetTeamID(teamID);
    OnInit.Invoke(activityUnit);
    if (activityUnit) activityUnit->Init();
    // Parts are set up last, when the lists, hit points and activity of the unit are ready for
    // them.
    for (const Ref<BodyParts>& bp : bodyParts)
        if (bp) bp->Init();
}

void Unit::Start() {
    SetDefaultAnimation();
    UpdateAngleJoint(xDirView());
    if (MainAnim) MainAnim->SetFloat("LookAt", xDirView());
    // This goes through the death rule, so a MaxHp of 0 or less would kill the unit on its first
    // frame.
    UpdateHp(MaxHp);
}

// ---- hit points, death, revival ----

void Unit::UpdateHp(float value) {
    // The value is the new total, not a change. NaN has to be refused, because it fails the test
    // for being above 0 and would count as death.
    if (!std::isfinite(value)) return;
    currentHp = value;
    // A dead unit still stores the new total, but a positive one does not clear isDeath; Revival
    // does that.
    if (value > 0 || isDeath) return;
    // Dead from the first step, so a hit during the sequence cannot start a second one.
    isDeath = true;
    for (const Ref<Balance>& b : balances)
        if (b) b->SetEnabled(false);
    for (const Ref<Arms>& a : arms)
        if (a) a->SetEnabled(false);
    // A copy is walked because RemoveInChilden erases from bodyParts, which would invalidate this
    // loop if a part left the list during it.
    const std::vector<Ref<BodyParts>> parts = bodyParts;
    for (const Ref<BodyParts>& bp : parts)
        if (bp && !bp->isBrokenBodyPart) bp->SetBreakBody();
    // The panel closes only when it shows this very unit, not another of the same kind.
    if (CallHook(UnitHooks::Get().ShownUnitPanel) == this) CallHook(UnitHooks::Get().CloseUnitPanel);
    if (activityUnit) activityUnit->SetEnabled(false);
    if (MainAnim) MainAnim->SetEnabled(false);
    // Listeners hear of the death after the parts are limp and the activity and animator are off.
    OnDie.Invoke(activityUnit);
    // The handle is kept so that Revival can stop the removal during its delay.
    removal_ = Routines::Start(this, Removal());
}

Routine Unit::Removal() {
    co_await Wait(RemovalDelay);
    RemoveNow();
}

void Unit::RemoveNow() {
    // Asked again here, since the panel may have been opened on the dead unit during the delay.
    if (CallHook(UnitHooks::Get().ShownUnitPanel) == this) CallHook(UnitHooks::Get().CloseUnitPanel);
    // Fire on it and things stuck in it go back to their pools first.
    ExtensionMethods::DespawnPooledChildren(gameObject());
    Destroy(gameObject());
}

// Any total of 0 or below starts the death sequence; a unit already dead only has the number
// stored.
void Unit::OnShockDeath() { UpdateHp(-1); }

void Unit::OnRevivalP() { UpdateHp(MaxHp); }

void Unit::Revival() {
    // A revived unit stays: its removal is called off.
    Routines::Stop(removal_);
    isDeath = false;
    currentHp = MaxHp;
    if (activityUnit) activityUnit->SetEnabled(true);
    if (MainAnim) MainAnim->SetEnabled(true);
    const std::vector<Ref<BodyParts>> parts = bodyParts;
    for (const Ref<BodyParts>& bp : parts) {
        // Parts that broke off, or hang limp from a broken one, are not restored.
        if (!bp || bp->isBrokenBodyPart) continue;
        // The order matters: going limp after OnRevival would undo the recovery.
        bp->SetBreakBody();
        bp->OnRevival();
    }
}

// ---- team, animation, walking, facing ----

void Unit::SetTeamID(int i) {
    teamID = i;
    // The number is kept even when no flag is drawn. Flags exist for teams 1 to 9, so team 3 asks
    // for "FlagTeam3".
    if (!TeamRenderer || i < 1 || i > 9) return;
    const ResourceCollections* c = ResourceCollections::Current();
    if (SpritePtr flag = c ? c->GetResourceSprite("FlagTeam" + std::to_string(i), TypeResourceSprite::ICON) : nullptr)
        TeamRenderer->sprite = flag;
}

void Unit::SetLayerOn(const std::string& layer) {
    if (MainAnim) MainAnim->SetLayerWeight(MainAnim->GetLayerIndex(layer), 1);
}

void Unit::SetDefaultAnimation() {
    // The enumerator names double as animator layer names, so renaming one breaks this lookup.
    // Both hands' layers get full weight.
    SetLayerOn(reflect::EnumTraits<AnimWeapons>::Table().Name(int(DefaultAnimationR)));
    SetLayerOn(reflect::EnumTraits<AnimWeapons>::Table().Name(int(DefaultAnimationL)));
}

void Unit::UpdateAnimAtkOrWalk(bool atk) {
    // With xDir left set, the next FixedUpdate would clear "Attack" again.
    if (atk) xDir = 0;
    if (!MainAnim) return;
    MainAnim->SetBool("Attack", atk);
    MainAnim->SetBool("Walk", !atk);
}

void Unit::Move() {
    if (isDeath || !rgMainMovement) return;
    // Scaling an impulse by the step length makes it act as a steady force: 500 at a step of 0.02
    // s gives 10 per step.
    rgMainMovement->AddForce({xDir * movementForce * Time::fixedDeltaTime, 0}, ForceMode::Impulse);
}

void Unit::SleepWhenStill() {
    constexpr float kStillSpeed = 0.05f, kStillAngle = 1, kTimeToSleep = 0.5f;  // units/s, degrees, s
    // Turns are read off the rotations since the stillness began: a part its motor turns is at
    // rest after each step, and one it holds jiggles about a place.
    bool awake = false, still = true;
    // New entries start as NaN, which fails any comparison, so a part without a recorded rotation
    // counts as moving and gets one below.
    stillAt_.resize(bodyParts.size(), NAN);
    for (size_t i = 0; i < bodyParts.size(); i++) {
        const Ref<BodyParts>& bp = bodyParts[i];
        RigidBody* rb = bp && !bp->isBrokenBodyPart ? bp->rgBody.Get() : nullptr;
        // Parts that are gone, broken or asleep have no say in whether the unit is still.
        if (!rb || !rb->IsAwake()) continue;
        awake = true;
        // The angle is compared with the start of the stillness, not the last step, so slow drift
        // shows: 0.6 degrees twice makes 1.2 and exceeds the limit.
        still = still && rb->velocity().SqrMagnitude() <= kStillSpeed * kStillSpeed &&
                std::fabs(rb->rotation() - stillAt_[i]) <= kStillAngle;
    }
    // One moving part restarts the clock for the whole unit and takes fresh rotations to compare
    // with.
    if (!awake || !still) {
        stillFor_ = 0;
        for (size_t i = 0; i < bodyParts.size(); i++)
            stillAt_[i] = bodyParts[i] && bodyParts[i]->rgBody ? bodyParts[i]->rgBody->rotation() : NAN;
        return;
    }
    stillFor_ += Time::fixedDeltaTime;
    if (stillFor_ < kTimeToSleep) return;
    stillFor_ = 0;
    // The parts go to sleep in the same step, so no joined neighbour stays awake among them.
    for (const Ref<BodyParts>& bp : bodyParts)
        if (bp && !bp->isBrokenBodyPart && bp->rgBody) bp->rgBody->Sleep();
}

void Unit::FixedUpdate() {
    if (!isDeath && xDir == 0) SleepWhenStill();
    if (xDir != 0) Move();
    if (!MainAnim) return;
    MainAnim->SetBool("Walk", xDir != 0);
    if (xDir != 0) MainAnim->SetBool("Attack", false);
    MainAnim->SetFloat("LookAt", xDirView());
}

void Unit::UpdateAngleJoint(float direction) {
    // A direction of 0 takes the left-hand settings, in line with DirectionMain.
    Vector2 arm = direction > 0 ? AngleArmR : AngleArmL, leg = direction > 0 ? AngleLegR : AngleLegL;
    for (const Ref<HingeJoint>& j : ArmJoint2Ds)
        if (j) j->SetLimits(arm.y, arm.x);
    for (const Ref<HingeJoint>& j : LegJoint2Ds)
        if (j) j->SetLimits(leg.y, leg.x);
}

void Unit::Flip(float) {
    // The argument is not used: a call mirrors the present facing, so an x scale of 1.2 becomes
    // -1.2 and a second call brings it back.
    Vector3 s = transform()->localScale();
    SetScale({-s.x, s.y, s.z});
}

bool Unit::IsPinned() const {
    bool any = false;
    for (const Ref<BodyParts>& bp : bodyParts) {
        if (!bp || bp->isBrokenBodyPart) continue;
        // One part that can still move is enough to make the unit not pinned.
        if (!ExtensionPhysics::IsFrozen(bp->rgBody.Get())) return false;
        any = true;
    }
    // Stays false when no unbroken part was found, so an empty unit is not pinned.
    return any;
}

void Unit::SetScale(Vector3 scale) {
    // The parts are taken off the root while it moves to the main body, so the new scale
    // stretches or mirrors the unit about where it stands.
    Transform* root = transform();
    std::vector<Transform*> parts;
    // Only direct children of the root are collected; deeper parts travel with their parents.
    // Passing true includes inactive ones.
    for (BodyParts* bp : gameObject()->GetComponentsInChildren<BodyParts>(true))
        if (bp->transform()->parent() == root) parts.push_back(bp->transform());
    for (Transform* t : parts) t->SetParent(nullptr, true);
    Vector2 main = PosMain();
    root->SetPosition({main.x, main.y, 0});
    for (Transform* t : parts) t->SetParent(root, true);
    // The scale comes after the parts are back under the root. Set earlier, it would be cancelled
    // as they rejoin with their world placement kept.
    root->SetLocalScale(scale);
    UpdateAngleJoint(scale.x);
}

void Unit::SetDrag(bool act) {
    for (const Ref<BodyParts>& bp : bodyParts)
        if (bp && !bp->isBrokenBodyPart) bp->SetEnableBalance(act);
}

void Unit::RemoveInChilden(BodyParts* body) {
    // This only takes the part off the list, so later loops over it, such as those for death and
    // fire, pass it by.
    std::erase_if(bodyParts, [body](const Ref<BodyParts>& r) { return r.Get() == body; });
}

// ---- collisions ----

void Unit::IgnoreAll() {
    ignoreCollisions.clear();
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) ignoreCollisions.emplace_back(c);
    // Starting k after i visits each pair once: 10 colliders make 45 pairs.
    for (size_t i = 0; i < ignoreCollisions.size(); i++)
        for (size_t k = i + 1; k < ignoreCollisions.size(); k++) {
            Collider *a = ignoreCollisions[i].Get(), *b = ignoreCollisions[k].Get();
            if (!Physics::GetIgnoreCollision(a, b)) Physics::IgnoreCollision(a, b);
        }
}

void Unit::IgnoreCollisionsWithBodys(Collider* collider, bool ignore) {
    if (!collider) return;
    for (const Ref<BodyParts>& bp : bodyParts) {
        if (!bp) continue;
        // Passing false for ignore lets the two meet again.
        if (bp->polygonCollider) Physics::IgnoreCollision(bp->polygonCollider.Get(), collider, ignore);
        if (bp->BoneCollider) Physics::IgnoreCollision(bp->BoneCollider.Get(), collider, ignore);
    }
}

// ---- burning and corrosion ----

void Unit::TriggerFire(BodyParts* _bodyParts, float Delay, float Dmg, float rate) {
    Routines::Start(this, StartBurning(Ref<BodyParts>(_bodyParts), Delay, Dmg, rate));
}

Routine Unit::StartBurning(Ref<BodyParts> _bodyParts, float Delay, float Dmg, float rate) {
    return Spread(Ref<Unit>(this), std::move(_bodyParts), Delay, Dmg, rate, false);
}

Routine Unit::StartAcid(Ref<BodyParts> _bodyParts, float Delay, float Dmg, float rate) {
    return Spread(Ref<Unit>(this), std::move(_bodyParts), Delay, Dmg, rate, true);
}

// The unit and part travel as Refs held by the routine, because acid runs on the syringe and may
// outlast either of them.
Routine Unit::Spread(Ref<Unit> unit, Ref<BodyParts> part, float delay, float dmg, float rate, bool acid) {
    co_await Wait(delay);
    // The part, or the whole unit, may have gone while the wave waited.
    if (!part || !unit) co_return;
    // A part that refuses ends this branch of the wave, so nothing spreads onward from it.
    if (acid ? !part->IsCanCorrosive : (!part->IsCanBurn || part->IsCorrosived)) co_return;
    part->StartBurn(acid ? unit->AcidColor : unit->BurnColor, dmg, rate);
    // Only fire has a visible effect, and a part that already carries one gets no second.
    if (!acid && part->CorrosiveFXs.empty()) {
        const ResourceCollections* c = ResourceCollections::Current();
        if (auto fire = c ? c->GetResourceObj("FireFX", TypeResourceObj::VFX) : nullptr) {
            SceneObject* fx = GameObjectExtension::Spawn(fire, part->transform()->position(), part->transform());
            fx->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
            part->CorrosiveFXs.emplace_back(fx);
        }
    }
    // Each ring waits 0.05 s longer than the one before: from a delay of 0.2 the waits are 0.2,
    // 0.25 and 0.3, so the third ring catches 0.75 s after the start.
    delay += 0.05f;
    Vector3 from = part->transform()->position();
    const std::vector<Ref<BodyParts>> parts = unit->bodyParts;
    for (const Ref<BodyParts>& other : parts) {
        // Without this, neighbours would keep setting each other alight.
        if (!other || other->IsCorrosive) continue;
        Vector3 p = other->transform()->position();
        // The reach is that of the burning part, and a part exactly at that distance is not
        // caught.
        if (Vector2::Distance({p.x, p.y}, {from.x, from.y}) >= part->RangeDetectedBurning) continue;
        Routines::Start(unit.Get(), Spread(unit, other, delay, dmg, rate, acid));
    }
}

// ---- state dump ----

Json Unit::Describe() const {
    Json parts = Json::array();
    // Read from the scene tree, inactive objects included, so a part that left bodyParts is still
    // reported while it hangs under the unit.
    for (const BodyParts* bp : gameObject()->GetComponentsInChildren<BodyParts>(true)) {
        Json part = {{"code", bp->Codename},
                     {"hp", bp->currentBodyPartsHP},
                     {"band", bp->Band()},
                     {"broken", bp->isBrokenBodyPart},
                     {"frozen", bp->IsFreeze},
                     {"burning", bp->IsCorrosive},
                     {"angle", Wrap180(bp->transform()->rotation())}};
        if (const MeshCanBreak* m = bp->meshBreak.Get()) {
            part["photo"] = m->ShowsPhoto();
            part["cleared"] = m->ClearedPixels();
        }
        parts.push_back(std::move(part));
    }
    Vector2 p = PosMain();
    Vector3 s = transform()->localScale();
    // Mass adds up the list instead, so parts taken off it no longer weigh in.
    float mass = 0;
    for (const Ref<BodyParts>& bp : bodyParts)
        if (bp && bp->rgBody) mass += bp->rgBody->mass();
    Json out = {{"code", codeName}, {"id", id},   {"team", teamID},
                {"hp", currentHp},  {"dead", isDeath}, {"position", {p.x, p.y}},
                {"scale", {s.x, s.y}}, {"mass", mass}, {"pinned", IsPinned()},
                {"parts", parts}};
    // The "mod" key is absent, not empty, for a unit without a mod id.
    if (const auto* mod = GetComponent<ApplyDataSetupMod>(); mod && !mod->modId.empty()) out["mod"] = mod->modId;
    return out;
}

REFLECT(Unit, BaseItemController, FIELD(ArmJoint2Ds), FIELD(LegJoint2Ds), FIELD(AngleArmR), FIELD(AngleArmL),
        FIELD(AngleLegR), FIELD(AngleLegL), FIELD(movementForce), FIELD(rgMainMovement), FIELD(teamID), FIELD(MaxHp),
        FIELD(currentHp), FIELD(isDeath), FIELD(codeName), FIELD(RighHand), FIELD(LeftHand), FIELD(activityUnit),
        FIELD(MainAnim), FIELD(OnDie), FIELD(OnInit), FIELD(IsSeat), FIELD(xDir), FIELD(TeamRenderer),
        FIELD(DefaultAnimationR), FIELD(DefaultAnimationL), FIELD(BurnColor), FIELD(AcidColor), METHOD(InitAwake),
        METHOD(UpdateHp), METHOD(OnShockDeath), METHOD(OnRevivalP), METHOD(Revival), METHOD(SetTeamID),
        METHOD(UpdateAnimAtkOrWalk), METHOD(Flip), METHOD(SetDrag))
