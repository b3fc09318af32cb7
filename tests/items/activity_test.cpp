// A unit's activity (automatic attack, walk, target, range circle) and an item's activity (firing,
// hold-fire pacing, auto-aim, freeze, resize and flip), on the shipped templates.
#include <gtest/gtest.h>

#include "fight_world.h"
#include "items/activity_driving.h"
#include "items/activity_object.h"
#include "platform/physics/joints.h"
#include "platform/render/sprite_renderer.h"

namespace {
class Activity : public FightWorld {};

TEST_F(Activity, EachSwitchOfAutomaticAttackFiresItsEventOnceAndSwitchingOffStopsTheWalk) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    ActivityUnit* a = u->activityUnit.Get();
    int begins = 0, ends = 0;
    a->BeginAutoAtk.AddListener([&](const Ref<ActivityUnit>&) { begins++; });
    a->EndAutoAtk.AddListener([&](const Ref<ActivityUnit>&) { ends++; });
    // This call is a switch: the first use turns the automatic attack on, the second, further
    // down, turns it off.
    a->StartAutoAtk();
    Frames(2);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(u->xDir, u->xDirView()) << "walks the way it faces";
    // The view turns with the flip, but the walking direction follows only when a frame updates
    // it, hence the frame before the checks.
    a->Flip();
    Frames(1);
    EXPECT_EQ(u->xDirView(), -1);
    EXPECT_EQ(u->xDir, -1) << "after a flip it walks the other way from the next frame";
    a->StartAutoAtk();
    Frames(2);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(a->ReadyFight);
    EXPECT_EQ(u->xDir, 0) << "switching off stops the walk";
}

TEST_F(Activity, TheTargetIsTheNearestHostileLivingUnitInRangeAndChangesWhenItDies) {
    Unit* me = SpawnUnit("Human", {0, -0.2f}, 1);
    Unit* mate = SpawnUnit("Human", {1.0f, -0.2f}, 1);
    Unit* near = SpawnUnit("Human", {1.7f, -0.2f}, 2);
    Unit* far = SpawnUnit("Human", {-2.4f, -0.2f}, 0);
    ASSERT_TRUE(me && mate && near && far);
    ActivityUnit* a = me->activityUnit.Get();
    // Distances from the unit are 1.0 to the teammate, 1.7 to near and 2.4 to far. A range of 3
    // takes in all of them, so only team and distance decide.
    a->RangeLockAt = 3;
    a->UpdateTarget();
    EXPECT_EQ(a->TargetEnemy(), near) << "the teammate is nearer but not hostile";
    near->OnShockDeath();
    a->UpdateTarget();
    EXPECT_EQ(a->TargetEnemy(), far) << "a dead target gives way to the next; team 0 is hostile";
    // The one living enemy stands 2.4 away, so a range of 2 must leave no target at all rather
    // than keep the old one.
    a->RangeLockAt = 2;
    a->UpdateTarget();
    EXPECT_EQ(a->TargetEnemy(), nullptr) << "out of range";
}

TEST_F(Activity, TheRangeCircleIsTwiceTheRangeAndANewFadeEndsTheRunningOne) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    ActivityUnit* a = u->activityUnit.Get();
    SceneObject* circle = SceneObject::Create("Range");
    // The circle is attached by hand, so its scale and colour can be read directly.
    a->FxRangeAtk.Reset(circle->AddComponent<SpriteRenderer>());
    a->SetRangeAtk(3);
    // The range is a radius and the scale a diameter: 3 gives 6 in x and y, with depth left at 1.
    EXPECT_EQ(circle->transform()->localScale(), (Vector3{6, 6, 1}));
    EXPECT_EQ(a->FxRangeAtk->color, a->FxRangeAtkOn);
    Seconds(2.5f);
    a->SetRangeAtk(2);
    EXPECT_EQ(a->FxRangeAtk->color, a->FxRangeAtkOn) << "shown again at once";
    // The first fade would have ended (and written a clear colour) 2 s after the second started.
    Seconds(3);
    // A fade lasts 4.5 s. The first began at 0 and the second at 2.5, so at 5.5 the first would be
    // over while the second is 3 s in and still visible. Two seconds later the second has run its
    // full length.
    EXPECT_GT(a->FxRangeAtk->color.a, 0.05f);
    Seconds(2);
    EXPECT_FLOAT_EQ(a->FxRangeAtk->color.a, 0);
    a->ShowFXRangeAtk(false);
    EXPECT_EQ(a->FxRangeAtk->color, (Color{0, 0, 0, 0}));
}

TEST_F(Activity, OneFireIsOneActivationAndHoldingFiresStrictlyAboveTheReloadRate) {
    ItemController* gun = SpawnItem("Flamethrower", {0, 0});
    ASSERT_TRUE(gun);
    ActivityItem* act = gun->Activity();
    ASSERT_TRUE(act);
    int shots = 0;
    gun->OnActive.AddListener([&](const Ref<ActivityItem>&) { shots++; });
    // Firing only asks for an activation; the event comes with the next frame.
    act->FireOnce();
    EXPECT_EQ(shots, 0);
    Frames(1);
    EXPECT_EQ(shots, 1);
    Frames(3);
    EXPECT_EQ(shots, 1) << "a one-shot lives one frame";
    shots = 0;
    act->RateReload = 0.09f;
    // The clock starts exactly at the rate, and firing needs more than the rate. The first held
    // frame therefore only lifts it from 0.09 to 0.11, and the second one fires.
    act->currentReload = act->RateReload;  // as the panel opens
    std::vector<int> firedAt;
    for (int i = 0; i < 30; i++) {
        act->HoldShoot();
        Frames(1);
        // Notes the loop index whenever the count has grown. This relies on there being at most
        // one shot per pass.
        if (shots > int(firedAt.size())) firedAt.push_back(i);
    }
    ASSERT_GE(firedAt.size(), 2u);
    EXPECT_EQ(firedAt[0], 1) << "the first held frame only accumulates";
    // 0.02 s frames: after a shot the clock restarts at 0 and must pass 0.09, which five more
    // frames do; the sixth call fires.
    EXPECT_EQ(firedAt[1] - firedAt[0], 6);
    for (size_t i = 2; i < firedAt.size(); i++) EXPECT_EQ(firedAt[i] - firedAt[i - 1], 6);
}

TEST_F(Activity, AUnitWeighsItsPartsTogetherAndComesBackFromItsPoolAtItsOwnWeight) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    ASSERT_TRUE(u);
    // Raw body pointers with their spawn masses. They can be used again after the despawn only
    // because the pool returns the same instance, which is asserted before they are read.
    std::vector<std::pair<RigidBody*, float>> masses;
    for (const Ref<BodyParts>& bp : u->bodyParts) masses.emplace_back(bp->rgBody.Get(), bp->rgBody->mass());
    ActivityUnit* a = u->activityUnit.Get();
    a->SetWeightless(3);
    for (auto& [rb, mass] : masses) EXPECT_FLOAT_EQ(rb->mass(), 3 * mass);
    // Zero, negative and not-a-number ratios are ignored and the last good ratio stays in force.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        a->SetWeightless(bad);
        EXPECT_FLOAT_EQ(a->WeightRatio(), 3) << bad << " is no weight";
    }
    SceneObject* instance = u->gameObject();
    GameObjectExtension::Despawn(instance);
    Unit* again = SpawnUnit("Human", {2, -0.2f});
    ASSERT_EQ(again->gameObject(), instance) << "the pool hands the unit out again";
    // Taking the unit from the pool must undo the ratio of 3, or weights would pile up from one
    // use to the next.
    EXPECT_FLOAT_EQ(again->activityUnit->WeightRatio(), 1);
    for (auto& [rb, mass] : masses) EXPECT_FLOAT_EQ(rb->mass(), mass);
}

TEST_F(Activity, AutoAimPointsTheMuzzleAtTheTargetWhetherTheItemIsFlippedOrNot) {
    Unit* target = SpawnUnit("Human", {-4, -0.2f});
    ASSERT_TRUE(target);
    for (bool flipped : {false, true}) {
        // The two guns get different places because the first is still in the scene when the
        // second arrives.
        ItemController* gun = SpawnItem("Glock", {flipped ? 4.0f : 2.0f, 2});
        ActivityItem* act = gun->Activity();
        ASSERT_TRUE(act && act->DirectionPoint);
        if (flipped) act->Flip();
        act->StartLookAt(true);
        Frames(3);
        Vector3 muzzle = act->DirectionVector();
        Vector2 to = target->rgMainMovement->position() - Vector2{gun->transform()->position().x, gun->transform()->position().y};
        // The dot product over both lengths is the cosine of the angle between muzzle and target.
        // More than 0.99 means within about 8 degrees.
        float cos = (muzzle.x * to.x + muzzle.y * to.y) / (std::hypot(muzzle.x, muzzle.y) * to.Magnitude());
        EXPECT_GT(cos, 0.99f) << (flipped ? "flipped" : "as spawned") << ": the muzzle points at the unit";
    }
}

TEST_F(Activity, AutoAimHoldsTheItemAndSwitchingTheItemOffLetsItFall) {
    ItemController* gun = SpawnItem("ResizeGun", {0, 2});
    ActivityItem* act = gun->Activity();
    act->StartLookAt(true);
    ASSERT_TRUE(act->targetJoint2D);
    // The aim turns the item itself, so physics must not rotate it meanwhile.
    EXPECT_TRUE(HasAll(gun->Rg->constraints(), RigidBodyConstraints::FreezeRotation));
    Seconds(0.5f);
    EXPECT_NEAR(gun->transform()->position().y, 2, 0.05f) << "held where it was";
    gun->UnActive();
    EXPECT_FALSE(act->isAimming);
    // The aiming flag drops at once, but the joint is gone only after a frame.
    Frames(1);
    EXPECT_EQ(gun->GetComponent<TargetJoint>(), nullptr) << "the aim joint goes with the aim";
    Seconds(0.5f);
    EXPECT_LT(gun->transform()->position().y, 1.5f) << "it falls";
}

TEST_F(Activity, FreezeTogglesAndResizeAndFlipKeepDepthOneAndTheSign) {
    ItemController* gun = SpawnItem("ResizeGun", {0, 2});
    ActivityItem* act = gun->Activity();
    // Freezing is a switch as well: the second call must lift every constraint the first one set.
    act->Freeze();
    EXPECT_TRUE(HasAll(gun->Rg->constraints(), RigidBodyConstraints::FreezeAll));
    act->Freeze();
    EXPECT_EQ(gun->Rg->constraints(), RigidBodyConstraints::None);
    struct Case {
        float x, y;
        Vector3 want;
    } cases[] = {{2, 3, {2, 3, 1}}, {-0.5f, 1, {-0.5f, 1, 1}}, {1e9f, 0.001f, {10, 0.1f, 1}},
                 {NAN, 2, {1, 2, 1}}, {0, -20, {1, -10, 1}}};
    // Each axis keeps its sign while its size is held between 0.1 and 10: 1e9 becomes 10, 0.001
    // becomes 0.1 and -20 becomes -10. Zero and not-a-number carry no usable size and become 1.
    for (const Case& c : cases) {
        act->Resize(c.x, c.y);
        EXPECT_EQ(act->transform()->localScale(), c.want) << c.x << " " << c.y;
    }
    act->Resize(2, 3);
    // A flip negates x alone, so two flips restore the scale exactly.
    act->Flip();
    EXPECT_EQ(act->transform()->localScale(), (Vector3{-2, 3, 1}));
    act->Flip();
    EXPECT_EQ(act->transform()->localScale(), (Vector3{2, 3, 1}));
}
TEST_F(Activity, AMaterialObjectScalesItsBaseWeightAndAVehicleFreezesItsMainBody) {
    auto d = bm->SpamItem("TNT", {0, 2, 0});
    ASSERT_TRUE(d);
    auto* obj = d->Go->GetComponent<ActivityObject>();
    ASSERT_TRUE(obj && obj->rigidbody);
    obj->WeightLess(3);
    // The ratio applies to the object's base weight and not to its current mass, so repeated calls
    // do not multiply.
    EXPECT_FLOAT_EQ(obj->rigidbody->mass(), obj->Weight * 3);
    obj->WeightLess(NAN);
    EXPECT_FLOAT_EQ(obj->rigidbody->mass(), obj->Weight * 3) << "a broken slider value is refused";
    obj->Resize(2, 2);
    EXPECT_EQ(obj->transform()->localScale(), (Vector3{2, 2, 1}));
    obj->Freeze();
    EXPECT_TRUE(HasAll(obj->rigidbody->constraints(), RigidBodyConstraints::FreezeAll));
    obj->Freeze();
    EXPECT_EQ(obj->rigidbody->constraints(), RigidBodyConstraints::None);

    SceneObject* car = SceneObject::Create("Car");
    auto* body = car->AddComponent<RigidBody>();
    auto* drive = car->AddComponent<ActivityDriving>();
    drive->FreezeCurItem();
    EXPECT_TRUE(HasAll(body->constraints(), RigidBodyConstraints::FreezeAll));
    drive->FreezeCurItem();
    EXPECT_EQ(body->constraints(), RigidBodyConstraints::None);
    // The negative width counts as already flipped, so the flip brings -1.5 back to 1.5.
    drive->Resize(-1.5f, 2);
    drive->Flip();
    EXPECT_EQ(car->transform()->localScale(), (Vector3{1.5f, 2, 1}));
}
}  // namespace
