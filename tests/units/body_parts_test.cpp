// Damage through the body parts: direct hits and blasts, the bands and their joints, breaking off
// and weak points, joints torn by the physics, landing, and freezing.
#include <cmath>
#include <limits>

#include "units/activity_unit.h"
#include "units/dead_effect_impact.h"
#include "units/joint2d_break_detection.h"
#include "units/listening_event.h"
#include "unit_fixture.h"

namespace {
using BodyPartsTest = UnitWorld;

// A part with the given hit points and bands, set up afresh.
void Shape(BodyParts* bp, float max, float medium, float low) {
    // Init has to come after the three fields, because it refills the current hit points from the
    // new maximum.
    bp->MaxBodyPartsHP = max;
    bp->MediumBodyPartsHP = medium;
    bp->LowBodyPartsHP = low;
    bp->Init();
}

TEST_F(BodyPartsTest, AHitOf30OnA20PointPartBreaksItOffAndKillsTheUnit) {
    for (bool blast : {false, true}) {
        Unit* u = Spawn("Human");
        BodyParts* arm = Part(u, "LowerArmL");
        Shape(arm, 20, 12, 6);
        float unitAtDeath = 0;
        // The value is read inside the event to show that the unit's hit points are already at -1
        // when its death is announced.
        u->OnDie.AddListener([&](const Ref<ActivityUnit>&) { unitAtDeath = u->currentHp; });
        if (blast) arm->TakeDameBoomb(30);
        else arm->TakeDmg(30);
        // The part's hit points are not clamped at zero: 20 - 30 leaves -10.
        EXPECT_FLOAT_EQ(arm->currentBodyPartsHP, -10) << blast;
        EXPECT_TRUE(arm->isBrokenBodyPart);
        EXPECT_FALSE(Listed(u, arm)) << "it left the unit's parts";
        EXPECT_FALSE(arm->joint2D->enabled());
        EXPECT_TRUE(u->isDeath) << "a part breaking off kills the unit, hit points to spare or not";
        EXPECT_FLOAT_EQ(unitAtDeath, -1);
    }
}

TEST_F(BodyPartsTest, TheHitItselfCostsTheUnitOnlyWhenDirect) {
    for (bool blast : {false, true}) {
        Unit* u = Spawn("Human");
        BodyParts* body = Part(u, "Body");
        // A hit of 0 comes first and must change nothing; any cost would upset the exact values
        // checked below.
        body->TakeDmg(0);  // nothing
        if (blast) body->TakeDameBoomb(30);
        else body->TakeDmg(30);
        // A direct hit takes the same 30 from part and unit, 100 - 30 = 70, while a blast takes it
        // from the part alone. The part does not break off here, so the unit survives both.
        EXPECT_FLOAT_EQ(u->currentHp, blast ? 100 : 70) << blast;
        EXPECT_FLOAT_EQ(body->currentBodyPartsHP, body->MaxBodyPartsHP - 30);
        EXPECT_FALSE(u->isDeath);
    }
}

TEST_F(BodyPartsTest, EachBandIsCrossedOnceAndLoosensTheJointToItsSettings) {
    Unit* u = Spawn("Human");
    BodyParts* leg = Part(u, "UpperLegL");
    Shape(leg, 100, 60, 30);
    // 100 - 20 = 80, still above the medium mark of 60, so the joint keeps its first settings.
    leg->TakeDmg(20);
    EXPECT_FALSE(leg->isDownBodyPart);
    EXPECT_STREQ(leg->Band(), "high");
    EXPECT_FLOAT_EQ(leg->joint2D->lowerAngle(), leg->AngleHigh.x);
    // One hit across both bands: both flags, the joint at the lowest band's settings.
    leg->TakeDmg(55);
    // 80 - 55 = 25 lies under both 60 and 30, so a single hit has to set both flags.
    EXPECT_TRUE(leg->isDownBodyPart);
    EXPECT_TRUE(leg->isFalenBodyPart);
    EXPECT_STREQ(leg->Band(), "low");
    // Each band's setting packs three numbers: x is the lower angle, y the upper angle and z the
    // break force.
    EXPECT_FLOAT_EQ(leg->joint2D->lowerAngle(), leg->AngleLow.x);
    EXPECT_FLOAT_EQ(leg->joint2D->upperAngle(), leg->AngleLow.y);
    EXPECT_FLOAT_EQ(leg->joint2D->breakForce(), leg->AngleLow.z);
    // Down alone takes the middle settings.
    BodyParts* other = Part(u, "UpperLegR");
    Shape(other, 100, 60, 30);
    // 100 - 45 = 55 lies between 30 and 60. Blasts move a part through its bands just as direct
    // hits do.
    other->TakeDameBoomb(45);
    EXPECT_STREQ(other->Band(), "medium");
    EXPECT_FLOAT_EQ(other->joint2D->upperAngle(), other->AngleMedium.y);
    EXPECT_FALSE(u->isDeath);
}

TEST_F(BodyPartsTest, AWeakPointKillsTheUnitBeforeItLeavesTheUnitsParts) {
    struct Case {
        const char* part;
        bool weak;
    };
    for (Case c : {Case{"Head", true}, Case{"LowerArmR", false}}) {
        Unit* u = Spawn("Human");
        BodyParts* bp = Part(u, c.part);
        ASSERT_EQ(bp->IsWeakness, c.weak);
        bool listedAtDeath = false;
        // Whether the part is still listed is sampled at the moment of death, since afterwards it
        // is gone in both cases. A weak point kills first and leaves second; an ordinary part
        // leaves first, and its breaking off then kills.
        u->OnDie.AddListener([&](const Ref<ActivityUnit>&) { listedAtDeath = Listed(u, bp); });
        // Damage equal to the maximum brings the part to exactly 0, which is enough to break it
        // off. A blast is used so that the unit's own hit points are not what kills it.
        bp->TakeDameBoomb(bp->MaxBodyPartsHP);
        EXPECT_TRUE(u->isDeath);
        EXPECT_EQ(listedAtDeath, c.weak) << c.part;
        EXPECT_FALSE(Listed(u, bp));
    }
}

TEST_F(BodyPartsTest, AHitOnABrokenPartNoLongerReachesTheUnit) {
    Unit* u = Spawn("Human");
    Frames(2);
    BodyParts* arm = Part(u, "LowerArmR");
    // This breaks the arm off without damage, so its hit points stay full and the 40 taken later
    // can be measured from the maximum.
    arm->OnDeath(false);
    // The unit must be alive with full hit points again, otherwise a hit passed on to it could not
    // be told from its earlier death.
    u->Revival();
    ASSERT_FALSE(u->isDeath);
    arm->TakeDmg(40);
    EXPECT_FLOAT_EQ(u->currentHp, u->MaxHp);
    EXPECT_FLOAT_EQ(arm->currentBodyPartsHP, arm->MaxBodyPartsHP - 40);
    EXPECT_TRUE(arm->isBrokenBodyPart) << "a broken part stays off through a revival";
    // A loose part without a unit takes damage without reaching for one.
    SceneObject* loose = SceneObject::Create("Loose");
    auto* bp = loose->AddComponent<BodyParts>();
    bp->Init();
    bp->TakeDmg(bp->MaxBodyPartsHP + 1);
    EXPECT_TRUE(bp->isBrokenBodyPart);
}

TEST_F(BodyPartsTest, AZeroBreakForceMeansTheJointCannotBreak) {
    Unit* u = Spawn("Human");
    BodyParts* head = Part(u, "Head");
    head->AngleHigh.z = 0;
    head->UpdateHP(head->currentBodyPartsHP);  // no band crossed: settings as they were
    // A band is applied only once, so the flag is cleared to let the part cross into medium again.
    // Raising the medium mark to the maximum makes full hit points count as crossed, because a
    // value equal to the mark is inside the band.
    head->isDownBodyPart = false;
    head->MediumBodyPartsHP = head->MaxBodyPartsHP;
    head->AngleMedium.z = 0;
    head->UpdateHP(head->MaxBodyPartsHP);  // crosses into medium: applies z = 0
    // Zero is translated to infinity; used as a real limit, it would let the slightest load tear
    // the joint.
    EXPECT_TRUE(std::isinf(head->joint2D->breakForce()));
    EXPECT_TRUE(std::isinf(head->joint2D->breakTorque()));
    // A second of physics puts real load on the joint, so the check does not rest on the stored
    // number alone.
    Seconds(1);
    EXPECT_FALSE(head->isBrokenBodyPart) << "the unit stands whole";
    EXPECT_FALSE(u->isDeath);
}

TEST_F(BodyPartsTest, AJointTornByThePhysicsCostsThePartsRemainingHitPoints) {
    Unit* u = Spawn("Human");
    Frames(5);
    BodyParts* arm = Part(u, "UpperArmL");
    float unitBefore = u->currentHp, partHp = arm->currentBodyPartsHP;
    // The tear lowers the unit's hit points, then the part's breaking off takes them to -1.
    float lostToTheTear = 0;
    // The loss must be read inside the callback. Once the part has broken off, the unit stands at
    // -1 and the difference would be its full hit points plus one.
    arm->listeningEvent->OnBreakJoint.AddListener([&] { lostToTheTear = unitBefore - u->currentHp; });
    // A limit this small is exceeded by the ordinary load on the joint, so the physics tears it
    // without a hit.
    arm->joint2D->SetBreakForce(0.001f);
    Frames(2);
    EXPECT_TRUE(arm->isBrokenBodyPart);
    EXPECT_FALSE(Listed(u, arm));
    EXPECT_TRUE(u->isDeath);
    EXPECT_FLOAT_EQ(lostToTheTear, partHp) << "the unit lost the part's remaining hit points first";
    // Confirms that standing for the first five frames cost nothing, so the loss measured above
    // belongs to the tear.
    EXPECT_FLOAT_EQ(unitBefore, u->MaxHp);
}

TEST_F(BodyPartsTest, LandingHurtsFromTheImpactSpeedAboveEight) {
    // A loose part (no unit) of mass 1 with factor 2 falling onto the floor at 3 and at 5.
    struct Case {
        float speed;
        bool hurt;
    };
    // Impact is speed times mass times factor: 3 × 1 × 2 = 6 stays under 8 and costs nothing,
    // while 5 × 1 × 2 = 10 goes over it and costs the full 10, not just the excess.
    for (Case c : {Case{3, false}, Case{5, true}}) {
        SceneObject* o = SceneObject::Create("Falling");
        // The speed also spaces the two objects out, at x = 9 and x = 15, so the second does not
        // land on the first.
        o->transform()->SetPosition({float(c.speed) * 3, -0.85f, 0});
        auto* rb = o->AddComponent<RigidBody>();
        // Without gravity the object meets the floor at the very speed it was given, which keeps
        // the expected loss exact.
        rb->SetGravityScale(0);
        rb->SetMass(1);
        o->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f});
        auto* bp = o->AddComponent<BodyParts>();
        bp->ParameterPhysic = 2;
        bp->Init();
        rb->SetVelocity({0, -c.speed});
        Frames(10);
        float lost = bp->MaxBodyPartsHP - bp->currentBodyPartsHP;
        if (c.hurt) EXPECT_NEAR(lost, 10, 0.5f) << "the speed before the floor stopped it";
        else EXPECT_FLOAT_EQ(lost, 0) << c.speed;
    }
}

TEST_F(BodyPartsTest, FreezingLocksTheJointAndThawingGivesItsBandBack) {
    Unit* u = Spawn("Human");
    Frames(3);
    BodyParts* leg = Part(u, "LowerLegR");
    ASSERT_TRUE(leg->FxFreeze);
    EXPECT_FALSE(leg->FxFreeze->gameObject()->activeSelf());
    leg->StartFreeze();
    EXPECT_TRUE(leg->IsFreeze);
    EXPECT_TRUE(leg->FxFreeze->gameObject()->activeSelf());
    // Equal lower and upper limits leave the joint no room to swing.
    EXPECT_FLOAT_EQ(leg->joint2D->lowerAngle(), leg->joint2D->upperAngle());
    EXPECT_FLOAT_EQ(leg->joint2D->breakForce(), leg->BreakForceInFreeze);
    // A band crossed while frozen waits for the thaw.
    leg->TakeDameBoomb(leg->MaxBodyPartsHP - leg->LowBodyPartsHP + 1);
    EXPECT_FLOAT_EQ(leg->joint2D->lowerAngle(), leg->joint2D->upperAngle());
    leg->DisableFreeze();
    EXPECT_FALSE(leg->IsFreeze);
    EXPECT_FALSE(leg->FxFreeze->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(leg->joint2D->lowerAngle(), leg->AngleLow.x);
    // A part that cannot freeze stays as it is.
    Unit* robot = Spawn("Robot", {4, -0.2f});
    BodyParts* arm = Part(robot, "UpperArmL");
    ASSERT_FALSE(arm->IsCanFreeze);
    arm->StartFreeze();
    EXPECT_FALSE(arm->IsFreeze);
}
}  // namespace


namespace {
TEST_F(BodyPartsTest, BreakingOffAndTearingTellThePartsListeners) {
    Unit* u = Spawn("Robot");
    Frames(3);
    BodyParts* arm = Part(u, "UpperArmL");
    int destroyed = 0, torn = 0;
    Ref<SceneObject> reported;
    arm->listeningEvent->DestroyAction.AddListener([&] { destroyed++; });
    arm->listeningEvent->OnBreakJoint.AddListener([&] { torn++; });
    // This event passes along the object whose joint broke, whereas the two above carry no
    // argument.
    arm->GetComponent<Joint2DBreakDetection>()->OnBreakJoint.AddListener([&](const Ref<SceneObject>& o) { reported = o; });
    arm->joint2D->SetBreakForce(0.001f);
    Frames(2);
    EXPECT_EQ(torn, 1);
    EXPECT_EQ(destroyed, 1) << "a torn part breaks off too";
    EXPECT_EQ(reported.Get(), arm->gameObject());
    BodyParts* other = Part(u, "LowerArmR");
    int otherDestroyed = 0;
    other->listeningEvent->DestroyAction.AddListener([&] { otherDestroyed++; });
    other->TakeDameBoomb(1000);
    // The second blast hits a part already broken off; it may still lose hit points but must not
    // announce its destruction again.
    other->TakeDameBoomb(1000);
    EXPECT_EQ(otherDestroyed, 1) << "it breaks off once";
}

TEST_F(BodyPartsTest, ADeadlyTouchKillsALivingUnitOnItsLayers) {
    Unit* demon = Spawn("Demon", {-4, -0.2f});
    ASSERT_TRUE(Part(demon, "LowerArmR")->GetComponent<DeadEffectImpact>()) << "the demon's touch";
    Unit* victim = Spawn("Human", {2, -0.2f});
    // Stands in for the game's search over all units: the first of the two that has a part with
    // this id answers, dead ones are skipped on request, and null means no match. It captures this
    // test's locals, so it is valid only while the test runs.
    UnitHooks::Get().SearchBodyParts = [&](const std::string& id, bool igonesDeath) -> BodyParts* {
        for (Unit* u : {demon, victim})
            if (!(igonesDeath && u->isDeath))
                if (BodyParts* bp = u->GetBodyParts(id)) return bp;
        return nullptr;
    };
    // A deadly thing flying at the unit's torso, and one that only knows the limbs' layer.
    auto deadly = [&](const char* layer, float y) -> SceneObject* {
        SceneObject* o = SceneObject::Create("Deadly");
        o->transform()->SetPosition({1, y, 0});
        auto* rb = o->AddComponent<RigidBody>();
        // With no gravity it flies level, so y alone decides which part of the victim it meets.
        rb->SetGravityScale(0);
        o->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f});
        o->AddComponent<DeadEffectImpact>()->ImpactLayer = Layers::GetMask({layer});
        rb->SetVelocity({8, 0});
        return o;
    };
    SceneObject* spared = deadly("UnitLimb", 0.25f);  // flies at the body, on the torso's layer
    Frames(15);
    // At 8 units a second, 15 frames of 0.02 s would carry it 2.4 units, from x = 1 to 3.4. Being
    // short of 1.8 shows that it was stopped, so the victim survived a real contact and not a
    // miss.
    EXPECT_LT(spared->transform()->position().x, 1.8f) << "it struck the body";
    EXPECT_FALSE(victim->isDeath);
    // Removed at once, because the next one starts from the same point and flies the same path.
    DestroyImmediate(spared);
    deadly("Player", 0.25f);
    // Stops at the frame of death and gives up after 20 frames, 0.4 s, ample time to cover the
    // distance of about one unit.
    for (int i = 0; i < 20 && !victim->isDeath; i++) Frames(1);
    EXPECT_TRUE(victim->isDeath);
    // The demon carries a deadly touch of its own and stands behind the thrown object, so nothing
    // here should harm it.
    EXPECT_FALSE(demon->isDeath);
}
}  // namespace
