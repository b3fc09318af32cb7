/*
 * Checks that joints hold, drive, limit and break as their settings say. Tests build one or more
 * bodies, attach a joint, step frames and compare positions, angles or forces with values worked
 * out from the geometry or the physics. A joint with no connected body holds to a point in the
 * world, which most of the hinge tests rely on. Breaking runs through several stages: the joint
 * leaves the world, its object hears the hook, and the component is destroyed at the end of the
 * frame, so what it looked like has to be recorded inside the hook.
 */
#include <cmath>

#include "physics_fixture.h"

namespace {

// A 2-unit bar hanging from the world by a hinge at its top end, pushed around by a motor torque.
struct Pendulum {
    // Both pointers are plain and belong to the scene object. A hinge that breaks is destroyed,
    // which leaves its pointer dangling, so a test that breaks one must watch it through a Ref.
    RigidBody* bar;
    HingeJoint* hinge;
};
Pendulum HangBar(Vector2 pivot, const std::string& name = "Bar") {
    SceneObject* o = SceneObject::Create(name);
    // The centre goes one unit below the pivot and the anchor one unit above the centre, so the
    // two meet: a pivot at (0, 5) puts the centre at (0, 4) and the bar's top at y = 5. The hinge
    // therefore starts without any error to correct.
    o->transform()->SetPosition({pivot.x, pivot.y - 1, 0});
    o->AddComponent<BoxCollider>()->SetSize({0.2f, 2});
    auto* rb = o->AddComponent<RigidBody>();
    auto* h = o->AddComponent<HingeJoint>();
    h->SetAnchor({0, 1});
    return {rb, h};
}

struct LimitCase {
    const char* name;
    // Limits are in degrees and may come in either order. The sign of the torque picks the limit
    // that is pushed against: positive for the higher one, negative for the lower.
    float lower, upper, torque;
};
class HingeLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimitTest, LimitsHoldAgainstAStrongTwist) {
    const LimitCase& lc = GetParam();
    Pendulum p = HangBar({0, 5});
    p.hinge->SetLimits(lc.lower, lc.upper);
    p.hinge->SetUseLimits(true);
    // Sorted here because the joint must accept swapped limits: 30 and -20 mean the range from -20
    // to 30.
    float lo = std::min(lc.lower, lc.upper), hi = std::max(lc.lower, lc.upper);
    float reached = 0;
    for (int i = 0; i < 150; i++) {
        // Applied again before each frame to keep the twist steady. At 60 degrees the bar's weight
        // pulls back with about 9.81 * sin 60 = 8.5, so a torque of 40 easily presses it against
        // the limit.
        p.bar->AddTorque(lc.torque);
        Frames(1);
        float a = p.hinge->jointAngle();
        EXPECT_GE(a, lo - 2) << "step " << i;
        EXPECT_LE(a, hi + 2) << "step " << i;
        // Keeps the furthest angle in the direction of the push. Without it, a hinge that never
        // moved would also stay inside the limits and pass.
        reached = lc.torque > 0 ? std::max(reached, a) : std::min(reached, a);
    }
    EXPECT_NEAR(reached, lc.torque > 0 ? hi : lo, 2) << "it was pushed to the limit";
    // The bar starts unrotated and its hinge is held to the world, so the joint angle and the
    // body's rotation share the same zero.
    EXPECT_NEAR(p.bar->rotation(), p.hinge->jointAngle(), 1e-3f) << "held to the world, angle = rotation";
    // The top end stays on the pivot.
    Vector2 top = p.bar->transform()->TransformPoint({0, 1});
    EXPECT_NEAR(top.x, 0, 0.01f);
    EXPECT_NEAR(top.y, 5, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeLimitTest,
                         ::testing::Values(LimitCase{"upper", -45, 45, 40}, LimitCase{"lower", -45, 45, -40},
                                           LimitCase{"lopsided", -10, 60, 40},
                                           LimitCase{"swapped", 30, -20, -40},  // given the wrong way round
                                           LimitCase{"locked", 0, 0, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, HingeWithoutLimitsSwingsAndItsMotorDrivesIt) {
    Pendulum p = HangBar({0, 5});
    p.bar->AddTorque(30, ForceMode::Impulse);
    Frames(30);
    EXPECT_GT(std::fabs(p.hinge->jointAngle()), 45);
    // With gravity off, the motor has just the bar's leftover spin to overcome and can then hold a
    // steady speed.
    Physics::SetGravity({0, 0});
    p.hinge->SetMaxMotorTorque(1000);
    p.hinge->SetMotorSpeed(90);
    p.hinge->SetUseMotor(true);
    // Time for the motor to bring the swinging bar to its speed before the turn is measured.
    Frames(20);
    EXPECT_NEAR(p.hinge->jointSpeed(), 90, 0.5f);
    float before = p.hinge->jointAngle();
    // 50 steps of 0.02 s make the one second that the expected 90 degrees stand for.
    Frames(50);
    EXPECT_NEAR(p.hinge->jointAngle() - before, 90, 1.5f) << "one second at 90 degrees a second";
}

// What a joint looked like to the component that heard it break.
class BreakProbe : public Component {
public:
    int heard = 0;
    // Both start at the opposite of what is expected, so a hook that never ran cannot pass for a
    // correct one.
    bool wasBroken = false, wasInWorld = true;
    void OnJointBreak(Joint* j) override {
        heard++;
        // Read during the hook because the joint is destroyed when the frame ends.
        wasBroken = j->broken();
        wasInWorld = j->InWorld();
    }
};

// Both bars load their hinges with the same 9.81, which lies between the two break forces of 5 and
// 50, so just one of them may give way.
TEST_F(PhysicsTest, JointOverItsBreakForceBreaksOnceAndTellsItsObjectOnce) {
    Pendulum strong = HangBar({-3, 5}, "Strong");
    Pendulum weak = HangBar({3, 5}, "Weak");
    strong.hinge->SetBreakForce(50);
    weak.hinge->SetBreakForce(5);  // the bar weighs 1: 9.81 to hold
    std::vector<std::string> log;
    Listen(strong.bar, log);
    Listen(weak.bar, log);
    auto* probe = weak.bar->gameObject()->AddComponent<BreakProbe>();
    // The plain pointer in the Pendulum cannot be used once the hinge is destroyed, while the Ref
    // turns false.
    Ref<HingeJoint> weakHinge(weak.hinge);
    // With three steps in one frame, the broken joint waits for its destruction through further
    // steps, where a second report could slip out.
    Engine::Get().SetDeterministic(true, kStep * 3, 3);  // more steps follow in the frame it breaks
    Frames(1);
    EXPECT_EQ(probe->heard, 1);
    EXPECT_TRUE(probe->wasBroken);
    EXPECT_FALSE(probe->wasInWorld) << "out of the world before the hook";
    EXPECT_FALSE(weakHinge) << "destroyed at the end of its frame";
    Engine::Get().SetDeterministic(true, kStep, 3);
    Frames(60);
    EXPECT_EQ(probe->heard, 1);
    EXPECT_EQ(log, std::vector<std::string>{"Weak.JointBreak(Weak)"}) << "once, and only the weak one";
    EXPECT_FALSE(strong.hinge->broken());
    EXPECT_NEAR(strong.hinge->reactionForce().Magnitude(), 9.81f, 0.2f) << "it carries the bar's weight";
    // Nothing lies below the bars, so over 60 more frames the loose one falls more than 7 units
    // from its start at y = 4.
    EXPECT_LT(weak.bar->position().y, 0) << "the weak bar fell";
    EXPECT_NEAR(strong.bar->position().y, 4, 0.05f);
}

TEST_F(PhysicsTest, BreakTorqueBreaksATwistedFixedJoint) {
    SceneObject* o = Make("Plank", {0, 5});
    o->AddComponent<BoxCollider>()->SetSize({2, 0.2f});
    auto* rb = o->AddComponent<RigidBody>();
    auto* fixed = o->AddComponent<FixedJoint>();  // held to the world where it is
    // Holding up the plank's weight must not count as twist: the log stays empty for ten frames,
    // and only the later torque of 100, five times the limit, breaks the joint.
    fixed->SetBreakTorque(20);
    std::vector<std::string> log;
    Listen(rb, log);
    Frames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(rb->position().y, 5, 0.01f) << "the fixed joint holds it in the air";
    rb->AddTorque(100);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"Plank.JointBreak(Plank)"});
}

TEST_F(PhysicsTest, AutomaticConnectedAnchorMeetsTheAnchorAndAnExplicitOneIsKept) {
    RigidBody* torso = Crate("Torso", {2, 5}, {0.5f, 1});
    // A static torso cannot be dragged along, so any correction shows up in the arm alone.
    torso->SetBodyType(RigidBodyType::Static);
    RigidBody* arm = Crate("Arm", {2.5f, 4.8f}, {0.2f, 0.6f});
    auto* hinge = arm->gameObject()->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.3f});
    hinge->SetConnectedBody(torso);
    // The anchor sits at (2.5, 5.1) in the world, that is (0.5, 0.1) from the torso.
    EXPECT_NEAR(hinge->connectedAnchor().x, 0.5f, 1e-5f);
    // Checked before any frame runs: the automatic anchor is worked out when the joint is set up,
    // not by stepping.
    EXPECT_NEAR(hinge->connectedAnchor().y, 0.1f, 1e-5f);
    Frames(60);
    Vector2 top = arm->transform()->TransformPoint({0, 0.3f});
    EXPECT_NEAR(top.x, 2.5f, 0.01f);
    EXPECT_NEAR(top.y, 5.1f, 0.01f);
    // An explicit connected anchor moves the pivot to the torso's centre.
    hinge->SetConnectedAnchor({0, 0});
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
    // The pivot has jumped from (2.5, 5.1) to (2, 5), so the arm needs time to be pulled over and
    // stop swinging.
    Frames(120);
    top = arm->transform()->TransformPoint({0, 0.3f});
    EXPECT_NEAR(top.x, 2, 0.02f);
    EXPECT_NEAR(top.y, 5, 0.02f);
}

TEST_F(PhysicsTest, DisabledJointIsOutOfTheWorldAndJointsLetGoOfDestroyedBodies) {
    RigidBody* anchor = Crate("Anchor", {0, 5});
    anchor->SetBodyType(RigidBodyType::Static);
    RigidBody* weight = Crate("Weight", {0, 3});
    auto* rope = weight->gameObject()->AddComponent<DistanceJoint>();
    // No length is given, so the joint takes the current distance between the bodies, 5 - 3 = 2.
    rope->SetConnectedBody(anchor);
    Frames(20);
    EXPECT_NEAR(weight->position().y, 3, 0.02f) << "held 2 below";
    rope->SetEnabled(false);
    EXPECT_FALSE(rope->InWorld());
    Frames(10);
    // Ten steps of free fall cover about 0.2 units, which brings the weight from 3 to about 2.8.
    EXPECT_LT(weight->position().y, 2.9f) << "let go";
    // Enabling measures the length afresh, so the rope is now about 2.2 long and must not pull the
    // weight back up to y = 3.
    rope->SetEnabled(true);
    EXPECT_TRUE(rope->InWorld());
    float y = weight->position().y;
    Frames(20);
    EXPECT_NEAR(weight->position().y, y, 0.05f) << "caught again at its new length";
    // The connected body goes: the joint holds to the world where that body's anchor was.
    DestroyImmediate(anchor->gameObject());
    Frames(20);
    EXPECT_TRUE(rope->InWorld());
    EXPECT_NEAR(weight->position().y, y, 0.05f);
}

struct HoldCase {
    const char* name;
    // Puts the joint on self, sets it up and returns it so that the test can check that it entered
    // the world. The other body may go unused, as with the target joint.
    std::function<Joint*(SceneObject* self, RigidBody* other)> add;
    // Checks where the held body (starting 1.5 below the other) ended up.
    std::function<void(RigidBody* self, RigidBody* other)> check;
};

TEST_F(PhysicsTest, EachJointKindHoldsItsBodyAsItShould) {
    std::vector<HoldCase> cases = {
        {"fixed keeps the pose relative to the other body",
         [](SceneObject* s, RigidBody* o) {
             auto* j = s->AddComponent<FixedJoint>();
             j->SetConnectedBody(o);
             return j;
         },
         [](RigidBody* s, RigidBody* o) {
             EXPECT_NEAR(s->position().x - o->position().x, 0, 0.02f);
             EXPECT_NEAR(s->position().y - o->position().y, -1.5f, 0.02f);
             EXPECT_NEAR(s->rotation() - o->rotation(), 0, 1);
         }},
        {"spring settles below its rest length under the weight",
         [](SceneObject* s, RigidBody* o) {
             auto* j = s->AddComponent<SpringJoint>();
             j->SetConnectedBody(o);
             j->SetFrequency(2);
             // A ratio of 1 is critical damping, so the spring settles without bouncing and its
             // final length can be compared.
             j->SetDampingRatio(1);
             return j;
         },
         [](RigidBody* s, RigidBody* o) {
             float d = Vector2::Distance(s->position(), o->position());
             // Stiffness m (2 pi f)^2 = 158: the weight stretches it 9.81 / 158.
             EXPECT_NEAR(d, 1.5f + 9.81f / 157.9f, 0.03f);
         }},
        {"distance stays fixed",
         [](SceneObject* s, RigidBody* o) {
             auto* j = s->AddComponent<DistanceJoint>();
             j->SetConnectedBody(o);
             return j;
         },
         [](RigidBody* s, RigidBody* o) {
             EXPECT_NEAR(Vector2::Distance(s->position(), o->position()), 1.5f, 0.02f);
         }},
        {"max distance only lets it come closer",
         [](SceneObject* s, RigidBody* o) {
             auto* j = s->AddComponent<DistanceJoint>();
             j->SetConnectedBody(o);
             j->SetMaxDistanceOnly(true);
             // The body starts 1.5 away, so it first falls freely and is stopped only when the
             // distance reaches 3.
             j->SetDistance(3);
             return j;
         },
         [](RigidBody* s, RigidBody* o) {
             EXPECT_NEAR(Vector2::Distance(s->position(), o->position()), 3, 0.02f) << "hangs at the rope's length";
         }},
        {"relative drives toward its offset",
         [](SceneObject* s, RigidBody* o) {
             auto* j = s->AddComponent<RelativeJoint>();
             j->SetConnectedBody(o);
             // The body starts 1.5 below the other and has to end 1 above it. The straight way up
             // leads through the base, which works because joined bodies do not collide by
             // default.
             j->SetLinearOffset({0, 1});
             j->SetAngularOffset(45);
             return j;
         },
         [](RigidBody* s, RigidBody* o) {
             EXPECT_NEAR(s->position().x - o->position().x, 0, 0.05f);
             EXPECT_NEAR(s->position().y - o->position().y, 1, 0.05f);
             EXPECT_NEAR(s->rotation(), 45, 1);
         }},
        {"target pulls to its point",
         [](SceneObject* s, RigidBody*) {
             auto* j = s->AddComponent<TargetJoint>();
             // Far above the 9.81 needed to carry the body, so the weight cannot keep it from its
             // target.
             j->SetMaxForce(1000);
             j->SetTarget({4, 8});
             return j;
         },
         [](RigidBody* s, RigidBody*) {
             EXPECT_NEAR(s->position().x, 4, 0.05f);
             EXPECT_NEAR(s->position().y, 8, 0.1f);
         }},
    };
    for (const HoldCase& hc : cases) {
        SCOPED_TRACE(hc.name);
        // Clears the previous case's bodies, which would otherwise stand in the same places.
        Engine::Get().Reset();
        RigidBody* base = Crate("Base", {0, 5}, {0.5f, 0.5f});
        base->SetBodyType(RigidBodyType::Static);
        RigidBody* held = Crate("Held", {0, 3.5f}, {0.5f, 0.5f});
        Joint* j = hc.add(held->gameObject(), base);
        EXPECT_TRUE(j->InWorld());
        // Long enough for the slow cases, such as the spring and the drives toward an offset or a
        // target, to come to rest.
        Frames(250);
        hc.check(held, base);
    }
}

TEST_F(PhysicsTest, WheelMotorDrivesACartAndTheSuspensionGives) {
    Ground();
    RigidBody* cart = Crate("Cart", {0, 1.2f}, {2, 0.4f});
    RigidBody* wheels[2];
    for (int i = 0; i < 2; i++) {
        // Radius 0.4 at height 0.5 leaves the wheel 0.1 above the ground and 0.1 below the cart's
        // underside at y = 1.
        wheels[i] = Ball("Wheel" + std::to_string(i), {i ? 0.8f : -0.8f, 0.5f}, 0.4f);
        auto* w = cart->gameObject()->AddComponent<WheelJoint>();
        w->SetConnectedBody(wheels[i]);
        // Seen from the cart's centre at y = 1.2, this is the wheel's own centre: 1.2 - 0.7 = 0.5.
        // The suspension therefore starts unstretched.
        w->SetAnchor({i ? 0.8f : -0.8f, -0.7f});
        // Frequency 4, damping ratio 0.7 and an axis at 90 degrees, so the wheels travel up and
        // down.
        w->SetSuspension(4, 0.7f, 90);
        w->SetMaxMotorTorque(100);
        w->SetMotorSpeed(-360);  // clockwise: rolls to the right
        w->SetUseMotor(true);
    }
    Frames(150);
    // At 360 degrees a second a wheel of radius 0.4 rolls about 2.5 units a second, or 7.5 in
    // these 3 seconds. Asking for 3 leaves room for the drop and for getting up to speed.
    EXPECT_GT(cart->position().x, 3) << "driven right";
    auto joints = cart->GetComponents<WheelJoint>();
    EXPECT_NEAR(joints[0]->jointSpeed(), -360, 20);
    // Each spring (0.5 (2 pi 4)^2 = 316) carries half the cart's weight: about 0.016.
    EXPECT_NEAR(joints[0]->jointTranslation(), 4.905f / 315.8f, 0.01f) << "the cart's weight presses the suspension";
}

TEST_F(PhysicsTest, JointAnchorsFollowAMirroredObject) {
    // Mirroring the arm's object moves its anchor to the other side of the body.
    RigidBody* arm = Crate("Arm", {0, 5}, {1, 0.2f});
    auto* hinge = arm->gameObject()->AddComponent<HingeJoint>();
    hinge->SetAnchor({0.5f, 0});  // the right end, held to the world
    // Without gravity the arm stays level until the impulse, so the mirrored anchor lands at an
    // exactly known point.
    Physics::SetGravity({0, 0});
    Frames(2);
    arm->transform()->SetLocalScale({-1, 1, 1});
    Frames(2);
    EXPECT_TRUE(hinge->InWorld());
    // The pivot is now at the world point the mirrored anchor lands on, (-0.5, 5).
    EXPECT_NEAR(hinge->connectedAnchor().x, -0.5f, 1e-4f);
    // Turning the arm shows where it is really held: the mirrored end must stay put while the rest
    // swings round it.
    arm->AddTorque(1, ForceMode::Impulse);
    Frames(40);
    Vector2 pivot = arm->transform()->TransformPoint({0.5f, 0});
    EXPECT_NEAR(pivot.x, -0.5f, 0.01f);
    EXPECT_NEAR(pivot.y, 5, 0.01f);
}

}  // namespace
