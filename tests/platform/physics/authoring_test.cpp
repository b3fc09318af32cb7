/*
 * Builds physics objects from JSON content and checks that the authored values reach the live
 * components. One test writes a figure to temporary assets, loads it as a template, instantiates
 * it, compares fields, body references and derived anchors, and then steps the world. The other
 * parses broken components straight from memory and expects a LoadError that points at the
 * offending field. Colliders and joints in the figure refer to bodies that come later, so the
 * checks also cover links that can only be made once the whole hierarchy exists.
 */
#include "physics_fixture.h"
#include "platform/assets/template.h"
#include "support/temp_assets.h"

namespace {

// A two-part figure authored as content: colliders listed before their bodies, and a joint that
// names a body further down the hierarchy, so nothing depends on the order things wake in.
const char* kFigure = R"({
  "name": "Figure", "position": [0, 5],
  "children": [
    {"name": "Torso", "components": [
      {"type": "CapsuleCollider", "size": [0.5, 1], "friction": 0.9, "bounciness": 0.2, "density": 2},
      {"type": "RigidBody", "mass": 3, "gravityScale": 0.5, "linearDrag": 0.1, "angularDrag": 0.4,
       "collisionDetection": "Continuous", "sleepMode": "NeverSleep", "constraints": "FreezeRotation"},
      {"type": "FixedJoint", "connectedBody": "@../Arm", "breakForce": 500, "breakTorque": 80}
    ]},
    {"name": "Arm", "position": [0.4, 0], "components": [
      {"type": "BoxCollider", "size": [0.2, 0.6], "offset": [0, -0.1], "isTrigger": false},
      {"type": "RigidBody", "bodyType": "Dynamic"},
      {"type": "HingeJoint", "connectedBody": "@../Torso", "anchor": [0, 0.3], "useLimits": true,
       "lowerAngle": -30, "upperAngle": 45, "useMotor": true, "motorSpeed": 10, "maxMotorTorque": 5,
       "enableCollision": true}
    ]},
    {"name": "Sensor", "components": [
      {"type": "CircleCollider", "radius": 2, "isTrigger": true},
      {"type": "PolygonCollider", "paths": [[[0, 0], [1, 0], [0, 1]]]}
    ]}
  ]
})";

// GoogleTest creates a new fixture object for each test, so each one has its own TempAssets.
class AuthoringTest : public PhysicsTest {
protected:
    TempAssets assets;
};

TEST_F(AuthoringTest, TemplatesAuthorEveryPhysicsField) {
    // The file is written under Prefabs with its extension but loaded by the bare name Figure.
    assets.Write("Prefabs/Figure.json", kFigure);
    SceneObject* fig = Template::Load("Figure")->Instantiate();
    auto* torso = fig->transform()->Find("Torso")->gameObject()->GetComponent<RigidBody>();
    auto* arm = fig->transform()->Find("Arm")->gameObject()->GetComponent<RigidBody>();
    // Everything below goes through these two pointers, so the test has to stop here if either is
    // missing.
    ASSERT_TRUE(torso && arm);
    EXPECT_FLOAT_EQ(torso->mass(), 3);
    EXPECT_FLOAT_EQ(torso->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(torso->linearDrag(), 0.1f);
    EXPECT_FLOAT_EQ(torso->angularDrag(), 0.4f);
    EXPECT_EQ(torso->collisionDetection(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(torso->sleepMode(), SleepMode::NeverSleep);
    EXPECT_EQ(torso->constraints(), RigidBodyConstraints::FreezeRotation);
    EXPECT_EQ(arm->bodyType(), RigidBodyType::Dynamic);

    auto* cap = torso->GetComponent<CapsuleCollider>();
    // The capsule is listed before its RigidBody, so it must have been attached after both
    // existed.
    EXPECT_EQ(cap->attachedRigidbody(), torso);
    EXPECT_EQ(cap->size(), Vector2(0.5f, 1));
    EXPECT_FLOAT_EQ(cap->friction(), 0.9f);
    EXPECT_FLOAT_EQ(cap->bounciness(), 0.2f);
    EXPECT_FLOAT_EQ(cap->density(), 2);
    auto* box = arm->GetComponent<BoxCollider>();
    EXPECT_EQ(box->offset(), Vector2(0, -0.1f));
    // The figure stands at y = 5, the arm adds 0 and the collider's offset takes off 0.1, which
    // gives 4.9.
    EXPECT_NEAR(box->bounds().center.y, 4.9f, 1e-4f);

    auto* fixed = torso->GetComponent<FixedJoint>();
    // The path "@../Arm" is relative to the object holding the joint: up from Torso to Figure,
    // then down to Arm.
    EXPECT_EQ(fixed->connectedBody(), arm);
    EXPECT_FLOAT_EQ(fixed->breakForce(), 500);
    EXPECT_FLOAT_EQ(fixed->breakTorque(), 80);
    EXPECT_TRUE(fixed->InWorld()) << "joined although the arm woke after the torso";
    auto* hinge = arm->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge->connectedBody(), torso);
    EXPECT_EQ(hinge->anchor(), Vector2(0, 0.3f));
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_FLOAT_EQ(hinge->lowerAngle(), -30);
    EXPECT_FLOAT_EQ(hinge->upperAngle(), 45);
    EXPECT_TRUE(hinge->useMotor());
    EXPECT_FLOAT_EQ(hinge->motorSpeed(), 10);
    EXPECT_FLOAT_EQ(hinge->maxMotorTorque(), 5);
    EXPECT_TRUE(hinge->enableCollision());
    // The content gives no connected anchor, so it is worked out from the hinge's own. The arm
    // sits 0.4 to the right of the torso and the anchor 0.3 above the arm's origin, so the same
    // point seen from the torso is (0.4, 0.3).
    EXPECT_NEAR(hinge->connectedAnchor().x, 0.4f, 1e-5f);
    EXPECT_NEAR(hinge->connectedAnchor().y, 0.3f, 1e-5f);

    SceneObject* sensor = fig->transform()->Find("Sensor")->gameObject();
    EXPECT_TRUE(sensor->GetComponent<CircleCollider>()->isTrigger());
    EXPECT_FLOAT_EQ(sensor->GetComponent<CircleCollider>()->radius(), 2);
    ASSERT_EQ(sensor->GetComponent<PolygonCollider>()->pathCount(), 1);
    EXPECT_EQ(sensor->GetComponent<PolygonCollider>()->points().size(), 3u);
    // Neither Sensor nor Figure has a RigidBody, so this collider has to enter the world without
    // one.
    EXPECT_TRUE(sensor->GetComponent<PolygonCollider>()->InWorld());

    // The whole figure falls together, slowly (gravity scale 0.5 on the heavy torso).
    Frames(25);
    EXPECT_LT(torso->position().y, 5);
    EXPECT_EQ(torso->rotation(), 0) << "rotation frozen";
}

TEST_F(AuthoringTest, BadPhysicsFieldsFailLoudly) {
    struct Case {
        const char* component;
        // A JSON pointer to the value that is wrong. Each case has a single component, hence index
        // 0.
        const char* pointer;
    };
    for (Case c : {Case{R"({"type": "RigidBody", "bodyType": "Floating"})", "/components/0/bodyType"},
                   Case{R"({"type": "BoxCollider", "size": 3})", "/components/0/size"},
                   Case{R"({"type": "RigidBody", "constraints": "FreezeZ"})", "/components/0/constraints"},
                   Case{R"({"type": "HingeJoint", "lowerAngle": "low"})", "/components/0/lowerAngle"}}) {
        SCOPED_TRACE(c.component);
        std::string json = std::string(R"({"name": "Bad", "components": [)") + c.component + "]}";
        // Caught by hand because the exception's pointer is checked as well as its type. The
        // failure line is reached only if the broken content loads without an exception.
        try {
            Template::FromJson(nlohmann::ordered_json::parse(json), "Bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
        }
    }
}

}  // namespace
