// A unit's life: hit points and the one death, removal and revival, facing, team flags, the
// unit panel and walking.
#include <cmath>
#include <limits>

#include "platform/render/sprite_renderer.h"
#include "platform/time/animator.h"
#include "units/activity_unit.h"
#include "units/balance.h"
#include "unit_fixture.h"

namespace {
using UnitLife = UnitWorld;

TEST_F(UnitLife, DiesAtExactlyZeroAndNotJustAbove) {
    struct Case {
        float hp;
        bool dies;
    };
    // A fresh unit is spawned for each row, so an earlier death cannot affect the next one.
    for (Case c : {Case{0.01f, false}, Case{0, true}, Case{-5, true}}) {
        Unit* u = Spawn("Human");
        u->UpdateHp(c.hp);
        EXPECT_EQ(u->isDeath, c.dies) << c.hp;
        EXPECT_EQ(u->RemovalPending(), c.dies) << c.hp;
        // The value is kept as given: -5 is stored as -5 and not raised to zero.
        EXPECT_FLOAT_EQ(u->currentHp, c.hp);
    }
}

TEST_F(UnitLife, TwoLethalHitsInOneFrameRunOneDeathAndTheUnitGoesFourSecondsLater) {
    Unit* u = Spawn("Soldier");
    Frames(2);
    int deaths = 0;
    u->OnDie.AddListener([&](const Ref<ActivityUnit>&) { deaths++; });
    Part(u, "Body")->TakeDmg(500);
    // No frame runs between the two hits, so the second reaches a unit that is already dead. It
    // must not raise OnDie again.
    Part(u, "Hip")->TakeDmg(500);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(u->isDeath);
    EXPECT_FALSE(u->activityUnit->enabled());
    // With the balances off, nothing holds the dead body upright any more.
    for (const Ref<Balance>& b : u->balances) EXPECT_FALSE(b->enabled());
    // The handle turns false when the unit is destroyed, which a plain pointer could not tell.
    Ref<Unit> alive(u);
    // The two waits bracket the 4 s delay: the unit must still exist after 195 frames (3.9 s) and
    // be gone after 205 (4.1 s).
    Seconds(3.9f);
    EXPECT_TRUE(alive);
    Seconds(0.2f);
    EXPECT_FALSE(alive) << "removed 4 s after its death";
    EXPECT_EQ(deaths, 1);
}

TEST_F(UnitLife, ARevivedUnitStandsWithFullHitPointsAndIsNotRemoved) {
    Unit* u = Spawn("Human");
    Frames(5);
    u->UpdateHp(-1);
    // One second after the death the unit has gone limp and its removal is still pending, so
    // revival has to undo both.
    Seconds(1);
    u->Revival();
    EXPECT_FALSE(u->isDeath);
    EXPECT_FLOAT_EQ(u->currentHp, u->MaxHp);
    EXPECT_TRUE(u->activityUnit->enabled());
    // Revival must restore each part as well as the unit's total, or the unit would come back with
    // broken or weakened limbs.
    for (const Ref<BodyParts>& bp : u->bodyParts) {
        EXPECT_FALSE(bp->isBrokenBodyPart);
        EXPECT_FLOAT_EQ(bp->currentBodyPartsHP, bp->MaxBodyPartsHP);
    }
    Ref<Unit> kept(u);
    // Five more seconds run well past the moment the original removal was due.
    Seconds(5);
    ASSERT_TRUE(kept) << "revival calls off the removal";
    EXPECT_LT(std::fabs(Part(u, "Body")->transform()->rotation()), 15) << "it stands again";
}

TEST_F(UnitLife, NotFiniteHitPointsAndDamageAreRefused) {
    Unit* u = Spawn("Human");
    BodyParts* head = Part(u, "Head");
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN goes in through the unit, a hit and a direct set, and infinity through the blast path.
    // Each must leave the stored hit points unchanged.
    u->UpdateHp(nan);
    head->TakeDmg(nan);
    head->TakeDameBoomb(inf);
    head->UpdateHP(nan);
    EXPECT_FLOAT_EQ(u->currentHp, u->MaxHp);
    EXPECT_FLOAT_EQ(head->currentBodyPartsHP, head->MaxBodyPartsHP);
    // Damage equal to the full hit points brings the part to exactly zero. Had a NaN been stored
    // earlier, comparisons with zero would be false and the part could not break.
    head->TakeDmg(head->MaxBodyPartsHP);
    EXPECT_TRUE(head->isBrokenBodyPart) << "the part can still die";
}

TEST_F(UnitLife, FlippingMirrorsAboutTheMainBodyAndSwapsTheLimbLimits) {
    Unit* u = Spawn("Human", {2, -0.2f});
    Frames(3);
    Vector2 main = u->PosMain();
    u->Flip(0);
    EXPECT_LT(u->xDirView(), 0);
    EXPECT_EQ(u->DirectionMain(), Vector3(-1, 0, 0));
    // The mirror axis is the main body, not the root, so a unit that turns round does not jump
    // sideways.
    EXPECT_NEAR(Vector2::Distance(u->PosMain(), main), 0, 1e-3) << "it stays where its main body was";
    for (const Ref<HingeJoint>& j : u->ArmJoint2Ds) {
        // In these angle pairs x is the upper limit and y the lower. Facing left uses the L pair
        // on all the arm joints, not only on the left arm.
        EXPECT_FLOAT_EQ(j->upperAngle(), u->AngleArmL.x);
        EXPECT_FLOAT_EQ(j->lowerAngle(), u->AngleArmL.y);
    }
    for (const Ref<HingeJoint>& j : u->LegJoint2Ds) {
        EXPECT_FLOAT_EQ(j->upperAngle(), u->AngleLegL.x);
        EXPECT_FLOAT_EQ(j->lowerAngle(), u->AngleLegL.y);
    }
    // The part on the right of the main body is now on its left.
    BodyParts* hand = Part(u, "LowerArmR");
    // Thirty frames let the joints settle under the swapped limits. Wrong limits would push the
    // limbs and tip the body over.
    Frames(30);
    EXPECT_LT(std::fabs(Part(u, "Body")->transform()->rotation()), 15) << "it stands facing left";
    // Flip(0) turns the unit round whichever way it faces, so a second call brings back the
    // right-facing limits.
    u->Flip(0);
    EXPECT_GT(u->xDirView(), 0);
    EXPECT_FLOAT_EQ(u->ArmJoint2Ds[0]->upperAngle(), u->AngleArmR.x);
    EXPECT_TRUE(hand);
}

TEST_F(UnitLife, TeamFlagsExistForOneToNineOnly) {
    Unit* u = Spawn("Human");
    ASSERT_TRUE(u->TeamRenderer);
    u->SetTeamID(3);
    ASSERT_TRUE(u->TeamRenderer->sprite);
    EXPECT_EQ(u->TeamRenderer->sprite, collections.GetResourceSprite("FlagTeam3", TypeResourceSprite::ICON));
    auto before = u->TeamRenderer->sprite;
    // The number is stored even though no flag exists for it, and the renderer keeps the sprite of
    // team 3 instead of going blank.
    u->SetTeamID(10);
    EXPECT_EQ(u->teamID, 10);
    EXPECT_EQ(u->TeamRenderer->sprite, before) << "team 10 has no flag";
}

TEST_F(UnitLife, ADyingUnitClosesThePanelOnlyWhenThePanelShowsIt) {
    // Both units have the same code, so a check by kind instead of by instance would close the
    // panel at the first death.
    Unit* shown = Spawn("Zombie", {-3, -0.2f});
    Unit* other = Spawn("Zombie", {3, -0.2f});
    int closed = 0;
    UnitHooks::Get().ShownUnitPanel = [&] { return shown; };
    UnitHooks::Get().CloseUnitPanel = [&] { closed++; };
    other->UpdateHp(-1);
    EXPECT_EQ(closed, 0) << "same kind, another unit";
    shown->UpdateHp(-1);
    EXPECT_EQ(closed, 1);
}

TEST_F(UnitLife, SettingUpTwiceListsEveryPartOnce) {
    Unit* u = Spawn("Robot");
    size_t parts = u->bodyParts.size(), balances = u->balances.size();
    // Spawn has already called InitAwake once. Lists that were appended to and not rebuilt would
    // now hold 22 parts instead of 11.
    u->InitAwake();
    EXPECT_EQ(u->bodyParts.size(), parts);
    EXPECT_EQ(u->balances.size(), balances);
    EXPECT_EQ(parts, 11u);
    EXPECT_TRUE(u->isRightHandAlive());
    // Disabling the right hand's component alone must not count against the left hand, so the left
    // is checked before any part breaks.
    u->RighHand->SetEnabled(false);
    EXPECT_FALSE(u->isRightHandAlive());
    EXPECT_TRUE(u->isLeftHandAlive());
    Part(u, "UpperArmL")->OnDeath(false);
    EXPECT_FALSE(u->isLeftHandAlive()) << "a part breaking off kills the unit, whose arms stop";
}

TEST_F(UnitLife, AFightingUnitWalksTheWayItFacesAndStopsToAttack) {
    Unit* u = Spawn("Ninja");
    // The unit settles first, so x0 is its resting position and not a point on the way down.
    Frames(20);
    float x0 = u->PosMain().x;
    u->activityUnit->StartAutoAtk();
    Seconds(1.5f);
    EXPECT_GT(u->PosMain().x, x0 + 0.5f);
    EXPECT_GT(u->xDir, 0);
    u->activityUnit->StartAutoAtk();
    u->UpdateAnimAtkOrWalk(true);
    // The walking direction is cleared inside the call itself, with no frame in between.
    EXPECT_EQ(u->xDir, 0);
    EXPECT_LT(std::fabs(Part(u, "Body")->transform()->rotation()), 20) << "it walked upright";
}
}  // namespace

namespace {
TEST_F(UnitLife, StartingSwitchesTheDefaultArmLayersOnAndWalkingSetsTheParameters) {
    struct Case {
        const char* unit;
        std::vector<std::string> on;
    };
    for (const Case& c : {Case{"Human", {"PunchArmR", "PunchArmL"}}, Case{"Wolf", {"SimplifyAttack"}}}) {
        // The first unit stays in the world during the second pass, so the two are placed 8 units
        // apart to keep them from touching.
        Unit* u = Spawn(c.unit, {c.unit[0] == 'H' ? -4.0f : 4.0f, -0.2f});
        // The layer weights are set as the unit starts, which needs a frame to run after the
        // spawn.
        Frames(2);
        for (const std::string& layer : c.on)
            EXPECT_FLOAT_EQ(u->MainAnim->GetLayerWeight(u->MainAnim->GetLayerIndex(layer)), 1) << c.unit << "/" << layer;
        EXPECT_FLOAT_EQ(u->MainAnim->GetFloat("LookAt"), 1);
        // The direction is set by hand, without the auto attack, to show that the Walk parameter
        // and the state follow xDir.
        u->xDir = 1;
        Frames(2);
        EXPECT_TRUE(u->MainAnim->GetBool("Walk")) << c.unit;
        EXPECT_EQ(u->MainAnim->GetCurrentState(0), "Walk") << c.unit;
        u->UpdateAnimAtkOrWalk(true);
        Frames(1);
        EXPECT_TRUE(u->MainAnim->GetBool("Attack"));
        EXPECT_FALSE(u->MainAnim->GetBool("Walk"));
    }
}

TEST_F(UnitLife, DraggingPausesEveryBalanceOfTheUnit) {
    Unit* u = Spawn("Human");
    Frames(2);
    // The argument says whether the balances may push: false begins a drag and sets the working
    // force to zero, true ends it and restores that force from the configured one.
    u->SetDrag(false);
    for (const Ref<Balance>& b : u->balances) {
        EXPECT_TRUE(b->isDarg);
        EXPECT_EQ(b->curForce, 0);
    }
    u->SetDrag(true);
    for (const Ref<Balance>& b : u->balances) {
        EXPECT_FALSE(b->isDarg);
        EXPECT_EQ(b->curForce, b->force);
    }
}

TEST_F(UnitLife, ASeatsCollidersPassThroughEveryPartOfTheUnit) {
    Unit* u = Spawn("Human");
    SceneObject* seat = SceneObject::Create("Seat");
    auto* col = seat->AddComponent<BoxCollider>();
    u->IgnoreCollisionsWithBodys(col);
    for (const Ref<BodyParts>& bp : u->bodyParts) {
        EXPECT_TRUE(Physics::GetIgnoreCollision(bp->polygonCollider.Get(), col)) << bp->Codename;
        if (bp->BoneCollider) EXPECT_TRUE(Physics::GetIgnoreCollision(bp->BoneCollider.Get(), col)) << bp->Codename;
    }
    // And the unit's own colliders never touch each other.
    const auto& own = u->ignoreCollisions;
    // A Human has 11 parts, so a longer list shows that some parts contribute more than one
    // collider. The first and last entries serve as a sample pair.
    ASSERT_GT(own.size(), 11u);
    EXPECT_TRUE(Physics::GetIgnoreCollision(own.front().Get(), own.back().Get()));
}
}  // namespace

namespace {
TEST_F(UnitLife, ARecycledUnitFacesRightWithTheRightLimits) {
    Unit* u = Spawn("Human");
    Frames(2);
    u->Flip(0);
    ASSERT_FLOAT_EQ(u->ArmJoint2Ds[0]->upperAngle(), u->AngleArmL.x);
    SceneObject* go = u->gameObject();
    // The unit goes back to its pool while facing left. The next spawn reuses the same object, so
    // mirroring and joint limits have to be reset then, or the new unit would inherit them.
    pools->Kill(go);
    Unit* again = Spawn("Human");
    ASSERT_EQ(again, u) << "the same instance, from its pool";
    EXPECT_GT(again->xDirView(), 0);
    EXPECT_FLOAT_EQ(again->ArmJoint2Ds[0]->upperAngle(), again->AngleArmR.x);
    EXPECT_FLOAT_EQ(again->LegJoint2Ds[0]->lowerAngle(), again->AngleLegR.y);
}
}  // namespace
