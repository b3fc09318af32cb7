// The motor pieces: balance and arms turning the short way, the hand's grab and release, and the
// head item's turn toward a target.
#include "units/angle_approach.h"
#include "units/balance.h"
#include "units/grabbing.h"
#include "units/transform_roate_hatitem.h"
#include "unit_fixture.h"

namespace {
using Limbs = UnitWorld;

// The table pins three rules of Step: it takes the shorter arc, it limits the share to 0..1, and
// it does not wrap its result into 0..360.
TEST(AngleApproach, TurnsTheShortWayByItsShare) {
    struct Case {
        float current, goal, t, expected;
    };
    // From 0 to 350 the short arc is -10, so half of it gives -5. From 350 to 0 it is +10, giving
    // 355. An exact half turn goes upward: 90 to -90 ends at 270. Shares of 15 and -1 act as 1 and
    // 0.
    for (Case c : {Case{0, 10, 0.5f, 5}, Case{0, 350, 0.5f, -5}, Case{350, 0, 0.5f, 355}, Case{0, 180, 1, 180},
                   Case{90, -90, 1, 270}, Case{0, 40, 15, 40}, Case{0, 40, -1, 0}})
        EXPECT_FLOAT_EQ(AngleApproach::Step(c.current, c.goal, c.t), c.expected)
            << c.current << " -> " << c.goal << " by " << c.t;
}

// A free body with a balance, in a world without gravity.
RigidBody* Balanced(float resting, float force, float x) {
    SceneObject* o = SceneObject::Create("Balanced");
    o->transform()->SetPosition({x, 5, 0});
    auto* rb = o->AddComponent<RigidBody>();
    // With no gravity and a height well above the floor, nothing but the balance turns this body.
    // Callers pass different x values so that two such bodies do not touch.
    rb->SetGravityScale(0);
    o->AddComponent<BoxCollider>()->SetSize({0.2f, 0.6f});
    auto* b = o->AddComponent<Balance>();
    b->restingAngle = resting;
    b->force = force;
    return rb;
}

TEST_F(Limbs, ABalanceTurnsItsPartTheShortWayAndPausesWhileDragged) {
    RigidBody* rb = Balanced(350, 25, -3);  // t = 25 * 0.02 = 0.5
    Frames(1);
    // The rotation is read unwrapped, so half of the -10 degree arc shows as -5 and not as 355.
    EXPECT_NEAR(rb->rotation(), -5, 0.05f) << "the short way to 350 is backwards";
    RigidBody* snap = Balanced(40, 750, 3);  // t = 15: clamped, it snaps
    Frames(1);
    EXPECT_NEAR(snap->rotation(), 40, 0.05f);
    // While paused, the balance must leave the hand-set 10 degrees alone for three frames. Once
    // switched on again, its clamped share of 1 brings the part back to 40 in a single frame.
    snap->GetComponent<Balance>()->SetForce(false);
    snap->SetRotation(10);
    Frames(3);
    EXPECT_NEAR(snap->rotation(), 10, 0.05f) << "paused while dragged";
    snap->GetComponent<Balance>()->SetForce(true);
    Frames(1);
    EXPECT_NEAR(snap->rotation(), 40, 0.05f);
}

TEST_F(Limbs, AUnitStandingStillFallsAsleepAndAPushWakesItToStandAgain) {
    Unit* u = Spawn("Human");
    auto asleep = [&] {
        int n = 0;
        // Each sleeping body adds 1, so the count equals the number of parts only when none is
        // awake.
        for (const Ref<BodyParts>& bp : u->bodyParts) n += bp->rgBody->IsSleeping();
        return n;
    };
    int parts = int(u->bodyParts.size());
    Seconds(4);
    ASSERT_EQ(asleep(), parts) << "every part sleeps once the unit stands still";
    Vector2 at = u->PosMain();
    Seconds(1);
    // A motor that kept writing to a body at rest would have woken some part during these 50 extra
    // frames.
    EXPECT_EQ(asleep(), parts) << "its motors leave it asleep";
    // The impulse hits the Body part only, yet one frame later no part may be asleep, so waking
    // has to spread through the joints.
    Part(u, "Body")->rgBody->AddForce({40, 0}, ForceMode::Impulse);
    Frames(1);
    EXPECT_EQ(asleep(), 0) << "the push wakes the whole unit";
    Seconds(8);
    EXPECT_GT(u->PosMain().x, at.x + 0.3f) << "it was pushed along";
    EXPECT_NEAR(Part(u, "Body")->rgBody->rotation(), 0, 5) << "and stands again";
    EXPECT_EQ(asleep(), parts) << "and sleeps again";
}

TEST_F(Limbs, ABalanceSwitchesOffWhenItsJointBreaks) {
    Unit* u = Spawn("Human");
    Frames(2);
    BodyParts* leg = Part(u, "UpperLegL");
    // The switch-off checked below depends on this flag, so the test stops here if the template
    // does not set it.
    ASSERT_TRUE(leg->balance->IsDisableInBreakJoint);
    // A limit this small is exceeded by the ordinary load on the joint, so it breaks without any
    // blow.
    leg->joint2D->SetBreakForce(0.001f);
    Frames(2);
    EXPECT_FALSE(leg->balance->enabled());
    EXPECT_TRUE(leg->isBrokenBodyPart);
    // Its lower leg hangs on it and goes limp with it.
    EXPECT_TRUE(Part(u, "LowerLegL")->isBrokenBodyPart);
}

TEST_F(Limbs, AnArmWithNoDirectionKeepsItsRotation) {
    Unit* u = Spawn("Human");
    Frames(2);
    BodyParts* arm = Part(u, "UpperArmR");
    arm->myArm->difference = {0, 0, 0};
    // Without its own weight the arm has no reason to sag, so a change of rotation would point to
    // the arm code.
    arm->rgBody->SetGravityScale(0);
    float before = arm->rgBody->rotation();
    // A zero direction has no angle. The call has to leave the arm as it is instead of turning it
    // to some default; the 2 degrees allow for the pull of the joints.
    arm->myArm->UpdateRotation();
    Frames(1);
    EXPECT_NEAR(arm->rgBody->rotation(), before, 2);
    // Pointing forward, the arm turns toward +90 facing right.
    arm->myArm->difference = {1, 0, 0};
    arm->myArm->speed = 1;
    Frames(10);
    EXPECT_GT(arm->rgBody->rotation(), before + 30);
}

TEST_F(Limbs, GrabbingTwiceGivesTheHandsColliderBackEachTime) {
    Unit* u = Spawn("Human");
    auto* hand = Part(u, "LowerArmR")->GetComponent<Grabbing>();
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->collider2D);
    SceneObject* crate = SceneObject::Create("Crate");
    crate->transform()->SetPosition({0.3f, 0, 0});
    crate->AddComponent<RigidBody>()->SetGravityScale(0);
    crate->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f});
    // The second round repeats the grab on the same crate, so a joint left over or a collider
    // still disabled after the first release would show up here.
    for (int round = 0; round < 2; round++) {
        hand->HoldingItem(crate);
        EXPECT_FALSE(hand->collider2D->enabled()) << round;
        EXPECT_EQ(hand->currentlyHolding.Get(), crate);
        // The joint sits on the held object and points back at the hand's body. Exactly one is
        // required before the next line reads it.
        ASSERT_EQ(crate->GetComponents<FixedJoint>().size(), 1u) << round;
        EXPECT_EQ(crate->GetComponent<FixedJoint>()->connectedBody(), hand->hand.Get());
        Frames(2);
        // Here UpdateGrab lets go: the hold and the collider change at once, while the joint is
        // only checked to be gone after another frame.
        hand->UpdateGrab();
        EXPECT_TRUE(hand->collider2D->enabled()) << "the hand's collider comes back";
        EXPECT_FALSE(hand->currentlyHolding);
        Frames(1);
        EXPECT_TRUE(crate->GetComponents<FixedJoint>().empty()) << round;
    }
    // Letting go of something whose joint went by other means only clears the hold.
    hand->HoldingItem(crate);
    // The joint is removed immediately, so UpdateGrab finds a hold whose joint no longer exists
    // and must still clear both handles.
    DestroyImmediate(crate->GetComponent<FixedJoint>());
    hand->UpdateGrab();
    EXPECT_FALSE(hand->currentlyHolding);
    EXPECT_FALSE(hand->joint);
}

TEST_F(Limbs, AHeadItemTurnsTowardItsTargetFromEitherSide) {
    SceneObject* parent = SceneObject::Create("Head");
    SceneObject* item = SceneObject::Create("Item", parent->transform());
    auto* turn = item->AddComponent<TransformRoateHatitem>();
    SceneObject* target = SceneObject::Create("Target");
    struct Case {
        Vector2 at;
        float angle;
    };
    // A target on the left gets an extra half turn: (-2, 2) lies at 135 degrees and becomes 315,
    // and (-3, 0) lies at 180 and becomes 360. Straight above, nothing is added and the angle
    // stays 90.
    for (Case c : {Case{{3, 0}, 0}, Case{{-3, 0}, 360}, Case{{0, 2}, 90}, Case{{-2, 2}, 135 + 180}}) {
        target->transform()->SetPosition({c.at.x, c.at.y, 0});
        turn->OnLockup(target->transform());
        float a = item->transform()->eulerAngles().z;
        // Adding 720 keeps the difference positive before fmod, so angles that differ by whole
        // turns, such as 0 and 360, compare as equal.
        EXPECT_NEAR(std::fmod(a - c.angle + 720, 360), 0, 0.01f) << c.at.x << "," << c.at.y << ": " << a;
    }
    EXPECT_EQ(turn->View({0, 5, 0}), 0) << "level with the parent: no side";
}
}  // namespace
