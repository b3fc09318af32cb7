/*
 * Runs small scenes step by step and checks that bodies, colliders and scene objects agree with
 * each other. Poses flow both ways: after a step the simulation writes them to the transforms, and
 * a transform changed by code moves its body before the next step. The tests go on through mass
 * and forces, frozen axes, kinematic moves, contacts, sleep, the link between colliders and
 * bodies, and leaving and re-entering the world. Time is counted in fixed steps, fifty to the
 * second, and tests that measure a push switch gravity off so that nothing else adds to the
 * velocity.
 */
#include <cmath>

#include "physics_fixture.h"

namespace {

TEST_F(PhysicsTest, FallingBodyWritesItsPoseBackAndAMovedObjectTeleportsIt) {
    RigidBody* rb = Crate("Crate", {0, 10});
    Frames(50);  // one second of free fall: y = 10 - g/2 (about 4.9 lower)
    Vector3 p = rb->transform()->position();
    // The tolerance covers stepping. Velocity is updated before position, so fifty steps drop the
    // crate by 9.81 * 0.02 * 0.02 * (50 * 51 / 2), about 5.0, where the exact formula gives 4.9.
    EXPECT_NEAR(p.y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(rb->position().y, p.y) << "body and object agree after the write-back";

    // Code moves the object: the body follows before the next step, keeping its velocity.
    rb->transform()->SetPosition({5, 20, 0});
    rb->transform()->SetRotation(30);
    Frames(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-4f);
    // The fall speed survives the move: 51 steps, or 1.02 s, of gravity make about 10 units a
    // second, so the first step from y = 20 drops the crate by about 0.2.
    EXPECT_NEAR(rb->position().y, 20 - 9.81f * 1.02f * kStep, 0.02f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
}

TEST_F(PhysicsTest, ChildBodiesWriteWorldPosesThroughTheirParents) {
    // A body under a moved, rotated and scaled parent lands where the simulation put it.
    SceneObject* root = Make("Unit", {3, 4});
    root->transform()->SetRotation(90);
    root->transform()->SetLocalScale({2, 2, 1});
    SceneObject* part = Make("Part", {0, 0}, root->transform());
    part->transform()->SetLocalPosition({1, 0, 0});
    part->AddComponent<CircleCollider>()->SetRadius(0.1f);
    auto* rb = part->AddComponent<RigidBody>();
    // The local offset (1, 0) is doubled by the parent's scale to (2, 0), turned by 90 degrees to
    // (0, 2) and added to (3, 4), which gives (3, 6).
    EXPECT_NEAR(rb->position().x, 3, 1e-4f);
    EXPECT_NEAR(rb->position().y, 6, 1e-4f);
    rb->SetVelocity({1, 0});
    Physics::SetGravity({0, 0});
    Frames(10);
    Vector3 p = part->transform()->position();
    // Ten steps at 1 unit a second add 0.2 along the world's x axis. Written back without undoing
    // the parent's turn and scale, the same movement would end up in another place.
    EXPECT_NEAR(p.x, 3.2f, 1e-3f);
    EXPECT_NEAR(p.y, 6, 1e-3f);
    EXPECT_NEAR(root->transform()->position().x, 3, 1e-6f) << "the parent stays";
}

TEST_F(PhysicsTest, ABodyUnderAnotherMovingBodyKeepsItsOwnPose) {
    // The child body is written back before its parent, whose write then drags it along: it must
    // end up where the simulation has it, not where its parent carried it.
    SceneObject* parentObj = Make("Carrier", {0, 10});
    SceneObject* childObj = Make("Rider", {2, 10}, parentObj->transform());
    childObj->AddComponent<CircleCollider>();
    auto* child = childObj->AddComponent<RigidBody>();
    // Weightless and never asleep, the rider takes part in each step yet has no reason to move. A
    // change in its height could come only from its parent carrying it.
    child->SetGravityScale(0);
    child->SetSleepMode(SleepMode::NeverSleep);
    parentObj->AddComponent<BoxCollider>();
    RigidBody* parent = parentObj->AddComponent<RigidBody>();
    Frames(20);
    // Twenty steps drop the carrier by about 0.8, enough to tell a carried rider from one that
    // stayed.
    EXPECT_LT(parent->position().y, 9.5f) << "the carrier falls";
    EXPECT_NEAR(childObj->transform()->position().y, 10, 1e-4f) << "the weightless rider stays";
    EXPECT_NEAR(child->position().y, 10, 1e-4f);
    // Colliders on the carrier's child objects are carried, and stay in step with their body.
    SceneObject* fin = Make("Fin", {0, parent->position().y + 1}, parentObj->transform());
    auto* finBox = fin->AddComponent<BoxCollider>();
    Frames(10);
    EXPECT_EQ(finBox->attachedRigidbody(), parent);
    EXPECT_NEAR(finBox->bounds().center.y, parent->position().y + 1, 1e-3f);
}

TEST_F(PhysicsTest, ExplicitMassOverridesDensityAndAutoMassUsesIt) {
    RigidBody* rb = Crate("Crate", {0, 0}, {2, 1});
    Physics::SetGravity({0, 0});
    rb->GetComponent<BoxCollider>()->SetDensity(5);
    EXPECT_FLOAT_EQ(rb->mass(), 1) << "a new body weighs 1 whatever its colliders";
    rb->SetMass(4);
    rb->AddForce({8, 0}, ForceMode::Impulse);
    // An impulse changes the velocity at once, by impulse over mass: 8 / 4 = 2, with no step in
    // between.
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 2 * 1 * 5, 1e-4f) << "area times density";

    // A continuous force acts over the next step only.
    rb->SetVelocity({0, 0});
    rb->AddForce({0, 10});
    Frames(2);
    // Force over mass times one step is 10 / 10 * 0.02 = 0.02. Two steps are run on purpose: a
    // force that stayed on would have reached 0.04.
    EXPECT_NEAR(rb->velocity().y, 10.0f / 10 * kStep, 1e-5f);
}

TEST_F(PhysicsTest, ASetMassHoldsThroughEveryChangeAfterItAndEveryReturnToTheWorld) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(RigidBody*);
    };
    const Case cases[] = {
        {"rotation frozen and freed",
         [](RigidBody* rb) {
             rb->SetConstraints(RigidBodyConstraints::FreezeRotation);
             rb->SetConstraints(RigidBodyConstraints::None);
         }},
        {"everything frozen and freed",
         [](RigidBody* rb) {
             rb->SetConstraints(RigidBodyConstraints::FreezeAll);
             rb->SetConstraints(RigidBodyConstraints::None);
         }},
        {"kinematic and back", [](RigidBody* rb) {
             rb->SetBodyType(RigidBodyType::Kinematic);
             rb->SetBodyType(RigidBodyType::Dynamic);
         }},
        {"the object switched off and on", [](RigidBody* rb) {
             rb->gameObject()->SetActive(false);
             rb->gameObject()->SetActive(true);
         }},
        {"the collider switched off and on", [](RigidBody* rb) {
             rb->GetComponent<BoxCollider>()->SetEnabled(false);
             rb->GetComponent<BoxCollider>()->SetEnabled(true);
         }},
    };
    Physics::SetGravity({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigidBody* rb = Crate("Crate", {0, 0}, {2, 1});
        rb->GetComponent<BoxCollider>()->SetDensity(5);
        rb->SetMass(4);
        // Read after SetMass, so it is the inertia that goes with a mass of 4 and not with the
        // shapes' own weight.
        const float inertia = rb->inertia();
        c.change(rb);
        // Gives work that is put off until the next step its chance to upset the mass before it is
        // measured.
        Frames(1);
        EXPECT_NEAR(rb->inertia(), inertia, 1e-5f);
        rb->SetVelocity({0, 0});
        rb->AddForce({8, 0}, ForceMode::Impulse);
        // The impulse is used as a scale. The 2 by 1 box at density 5 would weigh 10 and reach
        // only 0.8, while a mass of 4 gives 2.
        EXPECT_NEAR(rb->velocity().x, 2, 1e-5f) << "moved as 4 kg, not as its shapes weigh";
        // Removed at once, because the next case puts its crate in the same place and the two
        // would push each other apart.
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(PhysicsTest, ForceAtAPointAndTorqueTurnTheBody) {
    Physics::SetGravity({0, 0});
    RigidBody* a = Crate("A", {0, 0});
    RigidBody* b = Crate("B", {5, 0});
    a->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode::Impulse);  // off centre: spins counter-clockwise
    b->AddTorque(-1, ForceMode::Impulse);
    EXPECT_GT(a->angularVelocity(), 0);
    // Hitting off centre adds spin but takes nothing from the linear part: an impulse of 1 on a
    // mass of 1 still gives a speed of 1.
    EXPECT_NEAR(a->velocity().y, 1, 1e-5f);
    EXPECT_LT(b->angularVelocity(), 0);
    // The rim of a spinning body moves with it.
    Vector2 rim = a->GetPointVelocity({0.5f, 0});
    // A point's velocity is the body's own plus the spin times its distance from the centre. To
    // the right of the centre, a counter-clockwise spin points up, so the rim rises faster than
    // the body.
    EXPECT_GT(rim.y, a->velocity().y);
}

// Each case: which axes are frozen, and which of x, y, rotation must stay.
struct FreezeCase {
    RigidBodyConstraints constraints;
    bool keepX, keepY, keepTurn;
};

// PhysicsTest is already a GoogleTest fixture, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base class.
class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesDoNotMoveUnderForcesOrContacts) {
    const FreezeCase& fc = GetParam();
    Ground();
    RigidBody* rb = Crate("Frozen", {0, 3});
    rb->SetConstraints(fc.constraints);
    // A ball hits it from the side, off centre, while gravity, a push and a twist act on it.
    RigidBody* ball = Ball("Ball", {-3, 3.3f}, 0.3f);
    ball->SetGravityScale(0);
    ball->SetVelocity({12, 0});
    Vector2 p0 = rb->position();
    float r0 = rb->rotation();
    // The push and the twist are applied anew in each pass because a continuous force acts for one
    // step only.
    for (int i = 0; i < 60; i++) {
        rb->AddForce({3, 0});
        rb->AddTorque(2);
        Frames(1);
    }
    Vector2 p = rb->position();
    // Free axes are checked too: they must move by more than 0.05. Without that, a case could pass
    // merely because nothing had pushed the body.
    auto check = [](bool keep, float before, float after, const char* what) {
        if (keep) EXPECT_NEAR(after, before, 1e-5f) << what << " is frozen";
        else EXPECT_GT(std::fabs(after - before), 0.05f) << what << " is free";
    };
    check(fc.keepX, p0.x, p.x, "x");
    check(fc.keepY, p0.y, p.y, "y");
    check(fc.keepTurn, r0, rb->rotation(), "rotation");
    // The object has to show the same place as the body, so a frozen axis must not drift in the
    // write-back either.
    EXPECT_NEAR(rb->transform()->position().x, p.x, 1e-5f);
    EXPECT_LT(ball->velocity().x, 12) << "the ball met the frozen body";
}

INSTANTIATE_TEST_SUITE_P(Constraints, FreezeTest,
                         ::testing::Values(FreezeCase{RigidBodyConstraints::None, false, false, false},
                                           FreezeCase{RigidBodyConstraints::FreezePositionX, true, false, false},
                                           FreezeCase{RigidBodyConstraints::FreezePositionY, false, true, false},
                                           FreezeCase{RigidBodyConstraints::FreezeRotation, false, false, true},
                                           FreezeCase{RigidBodyConstraints::FreezePosition, true, true, false},
                                           FreezeCase{RigidBodyConstraints::FreezeAll, true, true, true}));

TEST_F(PhysicsTest, FrozenBodyMovedByCodeStaysFrozenAtItsNewPlace) {
    RigidBody* rb = Crate("Frozen", {0, 5});
    rb->SetConstraints(RigidBodyConstraints::FreezePositionY);
    Frames(5);
    // The freeze has to hold at the new height. If it remembered the place where it was set, the
    // crate would be drawn back to y = 5.
    rb->SetPosition({2, 8});
    Frames(20);
    EXPECT_NEAR(rb->position().y, 8, 1e-5f);
    rb->SetConstraints(RigidBodyConstraints::None);
    Frames(20);
    // Twenty steps of free fall are about 0.8, which takes the crate from 8 to roughly 7.2.
    EXPECT_LT(rb->position().y, 7.5f) << "released, it falls";
}

TEST_F(PhysicsTest, KinematicMovesReachTheTargetPushOthersAndKeepTheirOwnVelocity) {
    Physics::SetGravity({0, 0});
    RigidBody* pusher = Crate("Pusher", {0, 0});
    pusher->SetBodyType(RigidBodyType::Kinematic);
    RigidBody* box = Crate("Box", {1.2f, 0});
    for (int i = 1; i <= 10; i++) {
        // Targets are absolute and must be reached within the next step. Both calls come before
        // the step, so the move and the turn have to work together and not replace each other.
        pusher->MovePosition({0.1f * float(i), 0});
        pusher->MoveRotation(3.0f * float(i));
        Frames(1);
        EXPECT_NEAR(pusher->position().x, 0.1f * float(i), 1e-4f);
        EXPECT_NEAR(pusher->rotation(), 3.0f * float(i), 1e-3f);
    }
    // Covering 0.1 in a step of 0.02 s means moving at 5 units a second. That speed may push
    // others during the step but must be gone afterwards, or the body would drift on without a new
    // target.
    EXPECT_EQ(pusher->velocity(), Vector2(0, 0)) << "the move's velocity is not kept";
    EXPECT_EQ(pusher->angularVelocity(), 0);
    EXPECT_GT(box->position().x, 1.25f) << "the moving kinematic body pushed the box";
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityScaleAndWorldGravityDriveFalling) {
    RigidBody* normal = Crate("Normal", {0, 10});
    RigidBody* floaty = Crate("Floaty", {5, 10});
    RigidBody* rising = Crate("Rising", {10, 10});
    floaty->SetGravityScale(0);
    rising->SetGravityScale(-3);
    Frames(10);
    // Ten steps of gravity give about -1.96. The bound is loose because only the direction and
    // rough size matter here; the exact ratio is checked against the rising crate.
    EXPECT_LT(normal->velocity().y, -1.5f);
    EXPECT_EQ(floaty->velocity().y, 0);
    EXPECT_NEAR(rising->velocity().y, -3 * normal->velocity().y, 1e-3f);
    Physics::SetGravity({4, 0});
    EXPECT_EQ(Physics::gravity(), Vector2(4, 0));
    Frames(10);
    // The sideways speed starts from zero when gravity turns, so ten steps at 4 give 4 * 0.2 =
    // 0.8. The fall speed gained earlier is left alone.
    EXPECT_NEAR(normal->velocity().x, 4 * 10 * kStep, 1e-3f);
}

TEST_F(PhysicsTest, BodyOutOfTheSimulationNeitherFallsNorCollidesNorShowsInQueries) {
    Ground();
    RigidBody* rb = Crate("Crate", {0, 0.5f});
    std::vector<std::string> log;
    Listen(rb, log);
    Frames(3);
    ASSERT_EQ(Count(log, "Crate.CollisionBegin(Ground)"), 1);
    rb->SetSimulated(false);
    // The end of the contact is looked for after one more frame, not straight after the call.
    Frames(1);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(Ground)"), 1) << "leaving the simulation ends its contacts";
    EXPECT_EQ(Physics::OverlapCircle({0, 0.5f}, 0.1f), nullptr);
    // The object is moved while its body is out of the simulation, so the body has to pick up the
    // new place when it returns.
    rb->transform()->SetPosition({0, 5, 0});
    Frames(20);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 5) << "it does not fall";
    rb->SetSimulated(true);
    Frames(20);
    // Twenty steps are 0.4 s, a drop of about 0.8. A speed kept from before, or time counted while
    // it was out, would change this figure.
    EXPECT_NEAR(rb->transform()->position().y, 5 - 0.5f * 9.81f * 0.4f * 0.4f, 0.1f)
        << "back in, it falls from where it was put";
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastBodyTunnellingThroughAMovingOne) {
    Physics::SetGravity({0, 0});
    auto shoot = [this](CollisionDetectionMode mode) {
        // Each shot needs an empty world, or the second bullet would meet what the first one left
        // behind.
        Engine::Get().Reset();
        RigidBody* plank = Crate("Plank", {0, 0}, {0.1f, 4});
        RigidBody* bullet = Ball("Bullet", {-5, 0}, 0.05f);
        bullet->SetCollisionDetection(mode);
        bullet->SetVelocity({400, 0});  // 8 units a step: far more than the plank is thick
        Frames(3);
        // The plank is itself a body that can be pushed, so its speed tells whether it was hit:
        // zero means the bullet never touched it. The bullet starts at -5 and moves 8 a step, so a
        // discrete step takes it straight to 3, past the plank at 0.
        return plank->velocity().x;
    };
    EXPECT_EQ(shoot(CollisionDetectionMode::Discrete), 0) << "jumped clean over it";
    EXPECT_GT(shoot(CollisionDetectionMode::Continuous), 1) << "hit and pushed it";
}

TEST_F(PhysicsTest, FrictionAndBouncinessDecideHowContactsEnd) {
    BoxCollider* ground = Ground();
    // Bounciness: dropped from 3 units, a fully bouncy ball comes back up, a dead one stays.
    RigidBody* lively = Ball("Lively", {-4, 3});
    RigidBody* dead = Ball("Dead", {4, 3});
    lively->GetComponent<Collider>()->SetBounciness(1);
    // With the ground at 0, the bounce has to come from the lively ball's own value. The dead ball
    // keeps its default and shows that this ground alone returns nothing.
    ground->SetBounciness(0);
    float highest = 0;
    for (int i = 0; i < 80; i++) {
        Frames(1);
        // The drop from 3 to the resting height of 0.5 takes about 0.7 s, or 36 steps. Heights
        // count only after step 40, so the starting height cannot pass for a bounce.
        if (i > 40) highest = std::max(highest, lively->position().y);
    }
    EXPECT_GT(highest, 2.0f) << "bounced back up";
    EXPECT_NEAR(dead->position().y, 0.5f, 0.02f);
    // Friction, changed while sliding: a crate pushed along slows down far sooner on a rough floor.
    RigidBody* slider = Crate("Slider", {0, 0.5f});
    Frames(10);
    // Friction is set on both surfaces, so the result does not depend on how two different values
    // are mixed. The crate is already resting on the ground by now, so the new values must also
    // reach a contact that exists.
    ground->SetFriction(0);
    slider->GetComponent<Collider>()->SetFriction(0);
    slider->SetVelocity({3, 0});
    Frames(25);
    EXPECT_NEAR(slider->velocity().x, 3, 0.05f) << "ice: it keeps its speed";
    ground->SetFriction(1);
    slider->GetComponent<Collider>()->SetFriction(1);
    Frames(25);
    EXPECT_NEAR(slider->velocity().x, 0, 0.05f) << "rough: stopped within half a second (3 / 9.81 s)";
}

TEST_F(PhysicsTest, BodiesAtRestFallAsleepAndWakeWhenPushed) {
    Ground();
    RigidBody* rb = Crate("Crate", {0, 0.5f});
    // Three seconds, long enough for a crate at rest to be put to sleep.
    Frames(150);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 50}, ForceMode::Impulse);
    // Checked without a step in between: the impulse itself has to wake the body.
    EXPECT_TRUE(rb->IsAwake());
    RigidBody* restless = Crate("Restless", {3, 0.5f});
    restless->SetSleepMode(SleepMode::NeverSleep);
    Frames(150);
    EXPECT_TRUE(restless->IsAwake());
}

TEST_F(PhysicsTest, ABodyTurnedEveryStepIsAtRestAfterEachTurnAndSleepsOnWhileTurnedAlike) {
    Physics::SetGravity({0, 0});
    RigidBody* rb = Crate("Crate", {0, 0.5f});
    // The spin is there to be overridden: the first MoveRotation has to replace it, not add to it.
    rb->SetAngularVelocity(300);
    for (int i = 0; i < 150; i++) {
        rb->MoveRotation(0);  // a motor holding it upright
        Frames(1);
        // An assertion, so that a failure stops at the first bad step and does not repeat for the
        // rest of the loop.
        ASSERT_EQ(rb->angularVelocity(), 0) << "a spin it does not have is not kept, step " << i;
        EXPECT_NEAR(rb->rotation(), 0, 1e-3f);
    }
    EXPECT_TRUE(rb->IsSleeping()) << "held still, it falls asleep";
    // A turn of 0.2 degrees is close enough to the present angle to leave the body asleep, while
    // the 20 degrees below must wake it. Without such a tolerance, a motor repeating the same
    // target would keep its body awake for good.
    rb->MoveRotation(0.2f);
    Frames(1);
    EXPECT_TRUE(rb->IsSleeping()) << "turned again to where it is";
    rb->MoveRotation(20);
    Frames(1);
    EXPECT_TRUE(rb->IsAwake());
    EXPECT_NEAR(rb->rotation(), 20, 0.05f);
}

TEST_F(PhysicsTest, AShapeAppearingOnASleepingBodyMeetsIt) {
    Ground();
    RigidBody* rb = Crate("Crate", {0, 0.5f});
    Frames(150);
    ASSERT_TRUE(rb->IsSleeping());
    std::vector<std::string> log;
    // Attached only after the crate has settled, so the log does not hold its landing on the
    // ground.
    Listen(rb, log);
    // The zone has no body and the crate is asleep, so neither moves. The trigger event has to
    // come from the new shape's arrival alone.
    auto* zone = Make("Zone", {0, 0.5f})->AddComponent<BoxCollider>();
    zone->SetTrigger(true);
    Frames(1);
    EXPECT_EQ(Count(log, "Crate.TriggerBegin(Zone)"), 1);
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAboveAndStandAloneWithoutOne) {
    SceneObject* root = Make("Root", {0, 5});
    SceneObject* mid = Make("Mid", {0, 5}, root->transform());
    SceneObject* leaf = Make("Leaf", {1, 5}, mid->transform());
    auto* leafBox = leaf->AddComponent<BoxCollider>();
    auto* rootBox = root->AddComponent<BoxCollider>();
    // Colliders are added before there is a body, so they first stand alone and have to be taken
    // over when one appears above them.
    EXPECT_EQ(leafBox->attachedRigidbody(), nullptr) << "no body above: static";
    auto* rootBody = root->AddComponent<RigidBody>();
    EXPECT_EQ(leafBox->attachedRigidbody(), rootBody) << "a new body takes the colliders below it";
    EXPECT_EQ(rootBox->attachedRigidbody(), rootBody);
    auto* midBody = mid->AddComponent<RigidBody>();
    EXPECT_EQ(leafBox->attachedRigidbody(), midBody) << "the nearest body wins";
    // The leaf's box has moved to the middle body, which leaves the root with its own box only.
    EXPECT_EQ(rootBody->attachedColliderCount(), 1);
    // Destroying a body must not take the colliders of other objects with it: they look for the
    // next body up and, with none left, become static.
    DestroyImmediate(midBody);
    EXPECT_EQ(leafBox->attachedRigidbody(), rootBody) << "back to the next body up";
    DestroyImmediate(rootBody);
    EXPECT_EQ(leafBox->attachedRigidbody(), nullptr);
    EXPECT_TRUE(leafBox->InWorld());
    // A static collider stays where its object is, and moves with it.
    Frames(5);
    EXPECT_NEAR(leafBox->bounds().center.y, 5, 1e-5f);
    // A static collider has no body to carry the move, so its shape has to be brought to the
    // object's new place by the next frame.
    leaf->transform()->SetPosition({1, 7, 0});
    Frames(1);
    EXPECT_NEAR(leafBox->bounds().center.y, 7, 1e-5f);
}

TEST_F(PhysicsTest, ReparentingUnderABodyAttachesTheCollider) {
    RigidBody* body = Crate("Body", {0, 5});
    SceneObject* loose = Make("Loose", {3, 5});
    auto* c = loose->AddComponent<CircleCollider>();
    Frames(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    loose->transform()->SetParent(body->transform());
    Frames(1);
    EXPECT_EQ(c->attachedRigidbody(), body);
    // Reparenting keeps the world position, so the circle stays 3 to the right of the body. Only x
    // is compared, as both are falling.
    EXPECT_NEAR(c->bounds().center.x, body->position().x + 3, 1e-3f);
    loose->transform()->SetParent(nullptr);
    Frames(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, InactiveObjectsTakeTheirBodiesOutAndBringThemBack) {
    RigidBody* rb = Crate("Crate", {0, 5});
    rb->gameObject()->SetActive(false);
    Frames(10);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 5);
    // Switched off, the crate must neither fall nor be found, although its object is still at y =
    // 5.
    EXPECT_EQ(Physics::OverlapCircle({0, 5}, 0.2f), nullptr);
    rb->gameObject()->SetActive(true);
    // No frame is run in between: the shapes have to be back in the world as soon as the object is
    // active.
    EXPECT_NE(Physics::OverlapCircle({0, 5}, 0.2f), nullptr);
    Frames(10);
    EXPECT_LT(rb->transform()->position().y, 5);
}

}  // namespace

// A body switched off with its colliders (as a pool parks an instance) keeps their shapes; when it
// comes back only what still fits is kept: a resized or disabled collider is not.
TEST_F(PhysicsTest, ABodySwitchedOffAndOnComesBackWithTheShapesThatStillFit) {
    SceneObject* o = Make("Parked", {0, 5});
    o->AddComponent<RigidBody>()->SetGravityScale(0);
    auto* box = o->AddComponent<BoxCollider>();
    auto* side = o->AddComponent<BoxCollider>();
    side->SetOffset({3, 0});
    Frames(1);
    // Counts the colliders around a point on all layers, which shows where each shape is in the
    // world, and not merely where its object is.
    auto hits = [](Vector2 at) { return Physics::OverlapCircleAll(at, 0.1f, Physics::AllLayers).size(); };
    ASSERT_EQ(hits({0, 5}), 1u);
    ASSERT_EQ(hits({3, 5}), 1u);

    o->SetActive(false);
    // Queried straight after the switch, before a step could clear anything away.
    EXPECT_EQ(hits({0, 5}), 0u) << "parked shapes are out of the world";
    o->transform()->SetPosition({10, 5, 0});
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(hits({10, 5}), 1u) << "it comes back where it was put";
    // The second box keeps its offset of 3 from the object, so moving the object to 10 puts it at
    // 13. Both kept shapes have to follow the new pose.
    EXPECT_EQ(hits({13, 5}), 1u);
    EXPECT_EQ(hits({0, 5}), 0u);

    o->SetActive(false);
    box->SetSize({4, 4});
    side->SetEnabled(false);
    o->SetActive(true);
    Frames(1);
    // The box now spans 4 units around x = 10, from 8 to 12. The point 11.5 lies inside it but
    // outside the old, smaller box, so a stale shape would give no hit.
    EXPECT_EQ(hits({11.5f, 5}), 1u) << "the resized box is built again";
    // The resized box ends at 12 and cannot reach this point, so a hit here could come only from
    // the disabled collider.
    EXPECT_EQ(hits({13, 5}), 0u) << "the collider switched off while parked does not come back";
}
