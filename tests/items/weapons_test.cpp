// Hits of fists, blades, cone weapons, the black hole and the body-part modifiers, and the status
// items' contacts, on the shipped templates. Contacts are handed to the components as the physics
// would hand them, so each case is exact.
#include <gtest/gtest.h>

#include "fight_world.h"
#include "items/melee/black_hole.h"
#include "items/melee/body_modifiers.h"
#include "items/melee/cone_gun.h"
#include "items/melee/melee_on_impact_collider.h"
#include "items/melee/punch.h"
#include "platform/physics/collision.h"
#include "units/duration_melee.h"
#include "units/status_items.h"

namespace {
// Adds to the fight world a way to feed a component one made-up contact, so no physics step has to
// bring two bodies together first.
class Weapons : public FightWorld {
protected:
    // The collision `hearer` would hear on touching `part`'s main collider.
    static void Touch(Component* hearer, BodyParts* part, Vector2 at = {0, 0}) {
        Collision c({0, 0}, {ContactPoint{at, {0, 1}}});
        c.otherCollider = part->polygonCollider.Get();
        // The call goes through Component, so one helper serves the different item classes
        // whatever access their overrides have.
        hearer->OnCollisionBegin(c);
    }
    // Returns from the first pass of the loop: a unit with several fists gives the one the search
    // lists first, a unit with none gives null.
    static Punch* FistOf(Unit* u) {
        for (Punch* p : u->gameObject()->GetComponentsInChildren<Punch>(true)) return p;
        return nullptr;
    }
    // Sums the health of the parts, so a loss shows whichever part took it. This is a separate
    // figure from the unit's currentHp, which the punch test reads.
    static float PartsHp(Unit* u) {
        float t = 0;
        for (const Ref<BodyParts>& bp : u->bodyParts) t += bp->currentBodyPartsHP;
        return t;
    }
};

TEST_F(Weapons, AFistStrikesOthersButNeverItsOwnUnitOrTeam) {
    Unit* me = SpawnUnit("Human", {0, -0.2f}, 1);
    Unit* mate = SpawnUnit("Human", {2, -0.2f}, 1);
    Unit* foe = SpawnUnit("Human", {4, -0.2f}, 2);
    Unit* free0 = SpawnUnit("Human", {6, -0.2f}, 0);
    Punch* fist = FistOf(me);
    ASSERT_TRUE(fist);
    EXPECT_FALSE(fist->MayStrike(Part(me, "Body")));
    EXPECT_FALSE(fist->MayStrike(Part(mate, "Body")));
    EXPECT_TRUE(fist->MayStrike(Part(foe, "Body")));
    EXPECT_TRUE(fist->MayStrike(Part(free0, "Body")));
    // Both units now carry the same team number and the strike must still be allowed, so the rule
    // that spares team mates has to leave out team 0.
    me->SetTeamID(0);
    EXPECT_TRUE(fist->MayStrike(Part(free0, "Body"))) << "team 0 against team 0 always lands";
}

TEST_F(Weapons, APunchLandsOnlyInsideItsWindowWhileFightingAndStayHitsArePaced) {
    Unit* me = SpawnUnit("Human", {0, -0.2f}, 1);
    Unit* foe = SpawnUnit("Human", {3, -0.2f}, 2);
    Punch* fist = FistOf(me);
    BodyParts* head = Part(foe, "Head");
    Collider* c = head->polygonCollider.Get();
    // Two flags share a name: the fist's own is its hitting window, the one on activityUnit says
    // the unit is fighting. The first two touches set one flag each and must do nothing; the third
    // has both and lands.
    fist->ReadyFight = true;
    float hp = foe->currentHp;
    static_cast<Component*>(fist)->OnTriggerBegin(c);
    EXPECT_EQ(foe->currentHp, hp) << "not while its unit does not fight";
    me->activityUnit->ReadyFight = true;
    fist->ReadyFight = false;
    static_cast<Component*>(fist)->OnTriggerBegin(c);
    EXPECT_EQ(foe->currentHp, hp) << "not outside the hitting window";
    fist->ReadyFight = true;
    static_cast<Component*>(fist)->OnTriggerBegin(c);
    EXPECT_FLOAT_EQ(foe->currentHp, hp - fist->dmg());
    // Staying: one hit, then none until DelayStay has passed.
    hp = foe->currentHp;
    // 0.07 is past the 0.06 s pause, so the first call hits. The second must not, which means a
    // landed hit has to start the count again.
    fist->CurrentStay = 0.07f;
    static_cast<Component*>(fist)->OnTriggerStay(c);
    static_cast<Component*>(fist)->OnTriggerStay(c);
    EXPECT_FLOAT_EQ(foe->currentHp, hp - fist->dmg()) << "at most one stay hit per 0.06 s";
    // 0.05 is short of the pause, so the total loss since hp was last read is still one hit.
    fist->CurrentStay = 0.05f;
    static_cast<Component*>(fist)->OnTriggerStay(c);
    EXPECT_FLOAT_EQ(foe->currentHp, hp - fist->dmg());
}

TEST_F(Weapons, ABladeNeedsMoreThanTheStartSpeedAndHitsAtMostEveryDPSTime) {
    Unit* foe = SpawnUnit("Human", {3, -0.2f});
    ItemController* sword = SpawnItem("Sword", {0, 3});
    auto* melee = sword->GetComponent<MeleeOnImpactCollider>();
    ASSERT_TRUE(melee);
    BodyParts* body = Part(foe, "Body");
    // Lets the pause between hits count as over, so that speed alone decides the next touches. No
    // time passes before the touch that lands, so the two refused ones must not restart the pause.
    melee->currentDPSTime = 1;
    sword->Rg->SetVelocity({melee->StartImpact, 0});
    float hp = PartsHp(foe);
    Touch(melee, body);
    EXPECT_EQ(PartsHp(foe), hp) << "exactly the start speed does nothing";
    melee->StartImpact = 2.5f;
    sword->Rg->SetVelocity({2.4f, 0});
    Touch(melee, body);
    EXPECT_EQ(PartsHp(foe), hp) << "under 2.5 nothing";
    sword->Rg->SetVelocity({4, 0});
    Touch(melee, body);
    // The expected damage uses the speed the body reports. The tolerance covers rounding, as the
    // loss is the difference of two sums of floats.
    EXPECT_NEAR(hp - PartsHp(foe), melee->Damage(sword->Rg->velocity().Magnitude()), 1e-3f);
    EXPECT_GT(melee->Damage(4), sword->Dmg) << "speed adds to the damage";
    hp = PartsHp(foe);
    Touch(melee, body);
    EXPECT_EQ(PartsHp(foe), hp) << "a second hit at once counts for nothing";
}

TEST_F(Weapons, TheMeleeCoolDownMovesBetweenItsOwnNamedLayers) {
    Unit* foe = SpawnUnit("Human", {3, -0.2f});
    ItemController* sword = SpawnItem("Sword", {0, 3});
    Frames(1);
    int strike = Layers::NameToLayer("MeleeStrike"), blocked = Layers::NameToLayer("MeleeBlocked");
    // A negative index would mean the name is not registered, and the layer comparisons below
    // would then prove nothing.
    ASSERT_GE(strike, 0);
    EXPECT_NE(strike, Layers::NameToLayer("MapCell"));
    EXPECT_NE(blocked, Layers::NameToLayer("Ground"));
    EXPECT_EQ(sword->gameObject()->layer(), strike);
    Touch(sword->GetComponent<DurationMelee>(), Part(foe, "Body"));
    EXPECT_EQ(sword->gameObject()->layer(), blocked);
    // 0.3 s is inside the 0.4 s pause; the next 0.2 s brings the total to 0.5 s, just past it.
    Seconds(0.3f);
    EXPECT_EQ(sword->gameObject()->layer(), blocked);
    Seconds(0.2f);
    EXPECT_EQ(sword->gameObject()->layer(), strike) << "striking again just after 0.4 s";
}

TEST_F(Weapons, AConeHitsUpToButNotAtHalfItsAngle) {
    // The cases use a 90 degree cone, so the limit is 45 to either side: 44.9 and -44.9 are in,
    // 45.1 is out.
    struct Case {
        float degrees;
        bool in;
    } cases[] = {{0, true}, {44.9f, true}, {45.1f, false}, {-44.9f, true}, {90, false}, {180, false}};
    for (const Case& c : cases) {
        float r = c.degrees * Mathf::Deg2Rad;
        EXPECT_EQ(ConeGun::InCone({1, 0}, {std::cos(r), std::sin(r)}, 90), c.in) << c.degrees;
    }
    // Exactly at the half angle (a right angle, exact in floats) is outside.
    EXPECT_FALSE(ConeGun::InCone({1, 0}, {0, 1}, 180));
    // The small x turns the direction about 0.006 degrees inside the right angle, enough to count
    // as a hit.
    EXPECT_TRUE(ConeGun::InCone({1, 0}, {0.0001f, 1}, 180));
    EXPECT_TRUE(ConeGun::InCone({0, 0}, {1, 0}, 90)) << "no axis: angle 0";
}

TEST_F(Weapons, TheBlackHolePullIsBoundedCloseInAndZeroAtItsCentre) {
    // Built without a scene object, so Pull may use nothing but its argument and the hole's own
    // fields.
    BlackHole hole;
    hole.intensity = 10;
    // The centre offers no direction to pull in and a distance of zero to divide by, so it needs a
    // case of its own.
    EXPECT_EQ(hole.Pull({0, 0}), (Vector2{0, 0}));
    // The strength is intensity over distance, with the distance held at MinPullDistance or more.
    // At 2 units it is 10 / 2 = 5, while 0.0001 and 0.1 both give the cap.
    float cap = hole.intensity / BlackHole::MinPullDistance;
    EXPECT_FLOAT_EQ(hole.Pull({1e-4f, 0}).Magnitude(), cap);
    EXPECT_FLOAT_EQ(hole.Pull({0.1f, 0}).Magnitude(), cap);
    EXPECT_FLOAT_EQ(hole.Pull({2, 0}).Magnitude(), 5);
    // The pull has the direction of its argument: {-2, 0} gives a negative x.
    EXPECT_GT(hole.Pull({-2, 0}).x * -1, 0) << "toward the centre";
}

TEST_F(Weapons, GravityMakesTheWholeUnitWeightlessAndResizeIsBoundedAndKeepsTheFacing) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    SceneObject* tool = SceneObject::Create("Tool");
    // Used on the head alone, yet the loop below expects no gravity on each part of the unit.
    tool->AddComponent<Gravity>()->Use(Ref<BodyParts>(Part(u, "Head")));
    for (const Ref<BodyParts>& bp : u->bodyParts) EXPECT_EQ(bp->rgBody->gravityScale(), 0) << bp->Codename;
    Resize* r = tool->AddComponent<Resize>();
    r->reSize = 2;
    // With multiple off the scale is divided by reSize, with it on it is multiplied. The facing is
    // the sign of x, so a limit must act on the size and put the sign back.
    r->multiple = false;
    u->Flip(0);
    r->Use(Ref<BodyParts>(Part(u, "Body")));
    EXPECT_EQ(u->transform()->localScale(), (Vector3{-0.5f, 0.5f, 1})) << "halved, still facing left, depth 1";
    // Five more halvings would take 0.5 down to 1/64, so the result shows the lower limit at work.
    for (int i = 0; i < 5; i++) r->Use(Ref<BodyParts>(Part(u, "Body")));
    EXPECT_EQ(u->transform()->localScale(), (Vector3{-Resize::MinScale, Resize::MinScale, 1}));
    r->multiple = true;
    for (int i = 0; i < 20; i++) r->Use(Ref<BodyParts>(Part(u, "Body")));
    EXPECT_EQ(u->transform()->localScale(), (Vector3{-Resize::MaxScale, Resize::MaxScale, 1}));
}

TEST_F(Weapons, AHeartSyringeRevivesOnlyTheDead) {
    Unit* alive = SpawnUnit("Human", {0, -0.2f});
    Unit* dead = SpawnUnit("Human", {3, -0.2f});
    dead->OnShockDeath();
    ASSERT_TRUE(dead->isDeath);
    ItemController* syringe = SpawnItem("HeartSyringe", {6, 3});
    auto* heart = syringe->GetComponent<HeartSyringe>();
    float hp = alive->currentHp;
    // The living unit is touched first with the same syringe, so a touch that does nothing must
    // not use it up.
    Touch(heart, Part(alive, "Head"));
    EXPECT_EQ(alive->currentHp, hp);
    EXPECT_FALSE(alive->isDeath);
    Touch(heart, Part(dead, "Head"));
    EXPECT_FALSE(dead->isDeath);
}

TEST_F(Weapons, AFireballGoesAfterItsFirstTouchAndAnIceShardFreezesOnce) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    ItemController* ball = SpawnItem("Fireball", {6, 3});
    Touch(ball->GetComponent<FireTrigger>(), Part(u, "LowerLegL"));
    Frames(1);
    // The ball can still be asked for its state because a pooled object is switched off, not
    // destroyed.
    EXPECT_FALSE(ball->gameObject()->activeInHierarchy()) << "despawned to its pool";
    // The ball is already gone by now, so the fire on the leg must not depend on it staying
    // active.
    Seconds(0.5f);
    EXPECT_TRUE(Part(u, "LowerLegL")->IsCorrosive) << "the leg burns";
    ItemController* shard = SpawnItem("IceShard", {8, 3});
    auto* ice = shard->GetComponent<FreezeTrigger>();
    Touch(ice, Part(u, "Head"));
    EXPECT_TRUE(Part(u, "Head")->IsFreeze);
    // The second touch would show up a freeze that works as a switch.
    Touch(ice, Part(u, "Head"));
    EXPECT_TRUE(Part(u, "Head")->IsFreeze) << "a frozen part stays frozen, not thawed by a second touch";
}

TEST_F(Weapons, AHitOnAPartWithoutARegisteredMaterialCostsItsFullDamage) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    BodyParts* head = Part(u, "Head");
    float hp = head->currentBodyPartsHP;
    head->TakeDmg(7, {}, nullptr, MeshMaterial::METAL, 2, true);
    EXPECT_FLOAT_EQ(head->currentBodyPartsHP, hp - 7);
    // A mask has one bit per layer, so equality also proves that no second layer is included.
    EXPECT_EQ(StatusItems::PlayerMask(), 1 << Layers::NameToLayer("Player")) << "the unit layer by name";
}
}  // namespace
