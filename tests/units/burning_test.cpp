// Burning and corrosion spreading from part to part in waves, what burning costs, and freezing a
// burning part.
#include <map>

#include "platform/render/particle_system.h"
#include "unit_fixture.h"

namespace {
class Burning : public UnitWorld {
protected:
    // One part of a unit set alight on its own (the fire reaches no neighbour), a frame later.
    BodyParts* AloneAlight(Unit* u, const char* code, float dmg, float rate) {
        BodyParts* bp = Part(u, code);
        bp->RangeDetectedBurning = 0;
        u->TriggerFire(bp, 0, dmg, rate);
        Frames(1);
        return bp;
    }
};

// Effects burning on the part: its active children that emit particles.
int FireEffects(const BodyParts* bp) {
    int n = 0;
    for (Transform* c : bp->transform()->children())
        n += c->gameObject()->activeSelf() && c->gameObject()->GetComponent<ParticleSystem>();
    return n;
}

TEST_F(Burning, FireSpreadsInWavesEachPartBurnsOnceWithOneEffect) {
    Unit* u = Spawn("Human");
    Frames(3);
    for (const Ref<BodyParts>& bp : u->bodyParts) bp->RangeDetectedBurning = 0.45f;
    // When each part first burns, in steps of the frame.
    std::map<std::string, int> litAt;
    BodyParts* body = Part(u, "Body");
    u->TriggerFire(body, 0, 0, 10);
    for (int f = 0; f < 40; f++) {
        for (const Ref<BodyParts>& bp : u->bodyParts)
            if (bp->IsCorrosive && !litAt.count(bp->Codename)) litAt[bp->Codename] = f;
        Frames(1);
    }
    EXPECT_EQ(litAt.size(), u->bodyParts.size()) << "every part burns";
    EXPECT_EQ(litAt["Body"], 1) << "a wait of 0 ends with the next frame";
    // The parts within the body's reach burn in the second wave, 0.05 s later; the head and the
    // feet (beyond it) in the third, 0.1 s after that.
    int second = litAt["Hip"], third = litAt["Head"];
    EXPECT_EQ(second, litAt["Body"] + 3);  // 0.05 s at 0.02 s a frame
    for (const char* p : {"UpperArmL", "UpperArmR", "LowerArmL", "LowerArmR", "UpperLegL", "UpperLegR"})
        EXPECT_EQ(litAt[p], second) << p;
    EXPECT_GE(third, second + 5);          // 0.1 s
    for (const char* p : {"LowerLegL", "LowerLegR"}) EXPECT_EQ(litAt[p], third) << p;
    for (const Ref<BodyParts>& bp : u->bodyParts) {
        EXPECT_EQ(FireEffects(bp.Get()), 1) << bp->Codename;
        EXPECT_EQ(bp->CorrosiveFXs.size(), 1u) << bp->Codename;
    }
}

TEST_F(Burning, AnUnburnablePartNeitherBurnsNorPassesTheFireOn) {
    Unit* u = Spawn("Skeleton");
    BodyParts* body = Part(u, "Body");
    ASSERT_FALSE(body->IsCanBurn);
    u->TriggerFire(body, 0, 1, 0.1f);
    Seconds(1);
    for (const Ref<BodyParts>& bp : u->bodyParts) EXPECT_FALSE(bp->IsCorrosive) << bp->Codename;
    // A fireproof part (burning never takes) is left alone too.
    Unit* demon = Spawn("Demon", {4, -0.2f});
    u->TriggerFire(Part(demon, "Head"), 0, 1, 0.1f);
    demon->TriggerFire(Part(demon, "Head"), 0, 1, 0.1f);
    Seconds(0.5f);
    EXPECT_FALSE(Part(demon, "Head")->IsCorrosive);
}

TEST_F(Burning, ABurningPartLosesHitPointsAtItsRateUntilItBreaksOff) {
    Unit* u = Spawn("Human");
    BodyParts* arm = AloneAlight(u, "LowerArmL", 2, 0.1f);
    Seconds(1);
    // 2 every 0.1 s, each wait ending on a frame boundary.
    float lost = arm->MaxBodyPartsHP - arm->currentBodyPartsHP;
    EXPECT_GE(lost, 14);
    EXPECT_LE(lost, 20);
    Seconds(3);
    EXPECT_TRUE(arm->isBrokenBodyPart) << "burnt through";
    EXPECT_TRUE(u->isDeath);
}

TEST_F(Burning, FreezingABurningPartPutsItOutAndLetsTheFireReachItAgain) {
    Unit* u = Spawn("Human");
    BodyParts* head = AloneAlight(u, "Head", 1, 0.1f);
    ASSERT_TRUE(head->IsCorrosive);
    float hp = head->currentBodyPartsHP;
    head->StartFreeze();
    EXPECT_FALSE(head->IsCorrosive);
    EXPECT_TRUE(head->CorrosiveFXs.empty());
    Frames(2);
    EXPECT_EQ(FireEffects(head), 0) << "the effect went back to its pool";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(head->currentBodyPartsHP, hp) << "no longer burning";
    head->DisableFreeze();
    u->TriggerFire(head, 0, 1, 0.1f);
    Frames(1);
    EXPECT_TRUE(head->IsCorrosive);
    EXPECT_EQ(FireEffects(head), 1);
}

TEST_F(Burning, AcidSpreadsWithoutFireToEveryPartThatCanCorrode) {
    Unit* u = Spawn("Knight");
    Routines::Start(u, u->StartAcid(Ref<BodyParts>(Part(u, "Body")), 0, 0, 10));
    Seconds(1);
    for (const Ref<BodyParts>& bp : u->bodyParts) {
        EXPECT_TRUE(bp->IsCorrosive) << bp->Codename << ": armour corrodes though it never burns";
        EXPECT_TRUE(bp->CorrosiveFXs.empty());
    }
}

TEST_F(Burning, PooledEffectsGoBackToTheirPoolBeforeTheUnitIsRemoved) {
    Unit* u = Spawn("Human");
    BodyParts* head = AloneAlight(u, "Head", 0, 10);
    ASSERT_EQ(head->CorrosiveFXs.size(), 1u);
    Ref<SceneObject> fx = head->CorrosiveFXs[0];
    u->UpdateHp(-1);
    Seconds(4.2f);
    ASSERT_TRUE(fx) << "not destroyed with the unit";
    EXPECT_FALSE(fx->activeSelf()) << "parked in its pool";
    SceneObject* again = GameObjectExtension::Spawn(collections.GetResourceObj("FireFX", TypeResourceObj::VFX), {0, 0, 0});
    EXPECT_EQ(again, fx.Get()) << "handed out again";
}
}  // namespace
