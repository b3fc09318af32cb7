/*
 * Runs a repeating attack cycle and turns trigger contacts into punches. The frame update moves
 * the timers and opens or closes the hitting window; the trigger callbacks read that state, filter
 * by layer and body part, and hand over to one strike routine. Entering contacts depend on the
 * window, staying contacts on a separate delay. The unit's own fighting flag gates both.
 */
#include "items/melee/punch.h"

#include "platform/physics/colliders.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"
#include "units/status_items.h"
#include "units/unit.h"

void Punch::Awake() {
    if (!collider2D) collider2D.Reset(GetComponent<CircleCollider>());
    if (!mainBody) mainBody.Reset(GetComponentInParent<ActivityUnit>());
    if (isTriggerLayer == 0) isTriggerLayer = StatusItems::PlayerMask();
    if (ReadyFightAWake) currentReloadAtk = timeCircleAtk;
}

void Punch::Update() {
    // The fist is in the world only while its unit fights: a standing crowd pays for no trigger.
    bool fighting = Fighting();
    // Compared first so that the collider is switched when the state changes, not every frame.
    if (collider2D && collider2D->enabled() != fighting) collider2D->SetEnabled(fighting);
    // With the defaults the window is closed at 0.05, open at 0.2 and closed again at 0.35; from
    // 0.4 the cycle returns to 0. The frame that wraps leaves ReadyFight as it was.
    if (currentReloadAtk >= timeCircleAtk) currentReloadAtk = 0;
    else ReadyFight = timeBeginAtk <= currentReloadAtk && currentReloadAtk <= timeEndAtk;
    currentReloadAtk += Time::deltaTime;
    if (isStayAtk) CurrentStay += Time::deltaTime;
}

void Punch::OnActiveUnit(Ref<ActivityUnit> payload) {
    ActionBase::OnActiveUnit(payload);
    Unit* target = payload ? payload->TargetEnemy() : nullptr;
    if (!target || !payload->unit) return;
    if (Vector2::Distance(target->PosMain(), payload->unit->PosMain()) <= rangeAttack)
        payload->unit->UpdateAnimAtkOrWalk(true);
}

bool Punch::Fighting() const { return mainBody && mainBody->ReadyFight; }

// Team 0 means no team: a fist of team 2 spares team 2 but may hit teams 0 and 3, and two
// different units of team 0 may hit each other. A part without a unit is refused.
bool Punch::MayStrike(const BodyParts* part) const {
    const Unit* struck = part ? part->mainBody.Get() : nullptr;
    const Unit* own = mainBody ? mainBody->unit.Get() : nullptr;
    if (!struck || struck == own) return false;
    return !(own && struck->teamID != 0 && struck->teamID == own->teamID);
}

void Punch::OnTriggerBegin(Collider* other) {
    if (!ReadyFight || !Fighting() || !other || !StatusItems::InMask(isTriggerLayer, other->gameObject()->layer())) return;
    BodyParts* part = StatusItems::TouchedPart(other->gameObject(), false);
    if (part) Strike(part, other);
}

// Does not look at ReadyFight, so repeated hits ignore the window of the cycle.
void Punch::OnTriggerStay(Collider* other) {
    if (!isStayAtk || CurrentStay <= DelayStay || !Fighting() || !other) return;
    if (!StatusItems::InMask(isTriggerLayer, other->gameObject()->layer())) return;
    BodyParts* part = StatusItems::TouchedPart(other->gameObject(), true);
    if (!part) return;
    // One timer serves every part the fist touches, and it restarts before MayStrike is asked, so
    // contact with a refused part also begins a new delay.
    CurrentStay = 0;
    Strike(part, other);
}

void Punch::Strike(BodyParts* part, Collider* other) {
    if (!MayStrike(part)) return;
    Vector3 own3 = transform()->position(), to3 = other->transform()->position();
    Vector2 own{own3.x, own3.y}, to{to3.x, to3.y}, dir = to - own;
    // The absolute value keeps the radius positive when the unit is mirrored by a negative x
    // scale.
    float radius = collider2D ? collider2D->radius() * std::fabs(transform()->lossyScale().x) : 0.05f;
    // The sweep reaches the struck collider: the points that matter are the ones on the way.
    std::vector<Vector2> points;
    if (dir.Magnitude() > 0.00001f)
        points = Points(Physics::CircleCastAll(own, radius, dir, dir.Magnitude() + radius, Physics::DefaultRaycastLayers));
    part->TakeDmg(dmg(), points, nullptr, CanBreakMesh(), breakMesh(), true);
    part->AddForceImpact(ForceImpact(), dir);
    // When the centres coincide or the sweep finds nothing, the effect appears at the fist itself.
    Vector2 at = points.empty() ? own : points.front();
    GameObjectExtension::SpawnEffect("HitFromPunch", {at.x, at.y, 0}, FxSeconds);
}

REFLECT(Punch, ActionBase, FIELD(collider2D), FIELD(ReadyFightAWake), FIELD(timeCircleAtk), FIELD(timeBeginAtk),
        FIELD(timeEndAtk), FIELD(currentReloadAtk), FIELD(isStayAtk), FIELD(isTriggerLayer), FIELD(mainBody),
        FIELD(DelayStay), FIELD(CurrentStay), FIELD(rangeAttack))
