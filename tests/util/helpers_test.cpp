/*
 * Exercises small stateless helpers: layer masks, 2D angles, grid steps, hierarchy lookups,
 * sprites, random picks, explosion pushes, contact arithmetic and resettable hook tables. Where a
 * helper has many edge cases, a local table of inputs and expected values is run through one loop,
 * with the input streamed so that a failing row can be told apart. Tests that build scene objects
 * use a fixture which resets the engine on both sides, while the pure calculations need no world.
 * The hook table test performs its own reset because the reset is what it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "util/extension_methods.h"
#include "util/extension_physics.h"
#include "util/extension_space.h"
#include "util/hook_table.h"

namespace {
// Tests leave their scene objects behind, so the reset before shields a test from earlier ones and
// the reset after keeps its objects from later ones.
class Helpers : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
    }
    void TearDown() override {
        Engine::Get().Reset();
    }
};
}  // namespace

TEST(LayerMask, HoldsExactlyItsBits) {
    struct Case {
        int mask, layer;
        bool in;
    };
    // Bit 31 is the sign bit, so it is built from an unsigned shift and then converted. Layers 32
    // and -1 must give false even for a mask with each bit set; shifting an int by such an amount
    // is undefined in C++, so a bare shift could not answer them.
    const Case cases[] = {
        {1 << 8, 8, true}, {1 << 8, 9, false}, {1 << 8, 7, false}, {-1, 31, true},
        {int(1u << 31), 31, true}, {int(1u << 31), 0, false}, {0, 0, false}, {-1, 32, false}, {-1, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtensionMethods::Contains(c.mask, c.layer), c.in) << c.mask << " " << c.layer;
}

TEST(Space, AnglesOfTheVectorFromBToA) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    // The angle is that of a minus b: (3,5) minus (2,4) is (1,1), hence 45. A plain atan2 returns
    // -180 for a y of -0 with a negative x, and would return 180 for the tiny negative x of the
    // sixth row, so both need their own treatment.
    const Case cases[] = {
        {{0, 1}, {0, 0}, 90},
        {{-1, 0}, {0, 0}, 180},
        {{-1, -0.f}, {0, 0}, 180},  // never -180
        {{0, -1}, {0, 0}, -90},
        {{3, 5, 7}, {2, 4, -9}, 45},  // depth is ignored
        {{1, 1}, {1.000001f, 1}, 0},   // closer than 0.00001
        {{2, 2}, {2, 2}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(ExtensionSpace::Angle2D(c.a, c.b), c.degrees, 1e-4f) << c.a.x << "," << c.a.y;
}

TEST(Space, GridStepsTakeTheirDirectionFromTheSign) {
    const Vector2Int at{4, 4};
    struct Case {
        Vector2Int (*step)(Vector2Int, int);
        int by;
        Vector2Int expected;
    };
    // The function picks just the axis. Down with 1 goes from y 4 to 5, the same as Up with 1, and
    // Up with -2 goes from 4 to 2, so a caller has to pass a negative step to move down or left.
    const Case cases[] = {
        {ExtensionSpace::Down, -1, {4, 3}}, {ExtensionSpace::Down, 1, {4, 5}}, {ExtensionSpace::Up, 1, {4, 5}},
        {ExtensionSpace::Up, -2, {4, 2}},   {ExtensionSpace::Left, -1, {3, 4}}, {ExtensionSpace::Right, 1, {5, 4}},
        {ExtensionSpace::Right, 0, {4, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.step(at, c.by), c.expected) << c.by;
}

TEST_F(Helpers, RotatingTowardADirectionSetsTheWorldAngle) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->SetRotation(30);
    SceneObject* child = SceneObject::Create("Child", parent->transform());
    // The target is a world angle, so under a parent turned by 30 the child's local angle has to
    // become -120. The direction's length of 2 has no influence.
    ExtensionSpace::RotateDirection2D(child->transform(), {0, -2});
    EXPECT_NEAR(child->transform()->rotation(), -90, 1e-3f);
    EXPECT_EQ(ExtensionSpace::ToVector2XY({1, 2, 3}), Vector2(1, 2));
}

TEST_F(Helpers, HierarchyWalks) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("Arm", root->transform());
    SceneObject* b = SceneObject::Create("Leg", root->transform());
    SceneObject* a2 = SceneObject::Create("Arm", root->transform());
    SceneObject* hand = SceneObject::Create("Hand", a->transform());
    // Children come in the order they were created, and two share the name Arm, so the lookup by
    // name below also shows that the first match wins.
    EXPECT_EQ(ExtensionMethods::GetChilden(root->transform()),
              (std::vector<Transform*>{a->transform(), b->transform(), a2->transform()}));
    EXPECT_EQ(ExtensionMethods::GetChild(root->transform(), "Arm"), a->transform());
    EXPECT_EQ(ExtensionMethods::GetChild(root->transform(), "Hand"), nullptr);  // direct children only
    EXPECT_EQ(ExtensionMethods::GetChild(root->transform(), "arm"), nullptr);   // exact names
    // The climb goes from Hand through Arm to Root. An object without a parent is its own highest
    // parent, so the result is not null for a root.
    EXPECT_EQ(ExtensionMethods::HighParent(hand->transform()), root->transform());
    EXPECT_EQ(ExtensionMethods::HighParent(root->transform()), root->transform());
}

TEST(Pictures, ASpriteCoversTheWholeTextureAboutItsCentre) {
    SpritePtr s = ExtensionMethods::ToSprite(Texture::Create(4, 2));
    ASSERT_TRUE(s);
    // The rect is in texels and matches the 4 by 2 texture, while the pivot is a fraction of that
    // rect, so one half on each axis is the centre at whatever size. A null texture gives an empty
    // sprite handle.
    EXPECT_EQ(s->rect, Rect(0, 0, 4, 2));
    EXPECT_EQ(s->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(s->pixelsPerUnit, Sprites::DefaultPixelsPerUnit);
    EXPECT_FALSE(ExtensionMethods::ToSprite(nullptr));
}

TEST(RandomPick, IsUniformAndEmptyGivesNothing) {
    // An empty source yields a value-initialised element: null for pointers, the zero vector for
    // cells. A caller picking from values cannot tell that apart from a real zero.
    EXPECT_EQ(ExtensionMethods::SimplePickRandom(std::vector<SceneObject*>{}), nullptr);
    EXPECT_EQ(ExtensionMethods::SimplePickRandom(std::vector<Vector2Int>{}), Vector2Int());
    // A fixed seed makes the draw repeatable. With 4000 draws over 4 values each is expected 1000
    // times with a standard deviation of about 27, so the margin of 120 is over four deviations
    // wide.
    Random::InitState(11);
    std::map<int, int> seen;
    const std::vector<int> source{10, 20, 30, 40};
    for (int i = 0; i < 4000; i++) seen[ExtensionMethods::SimplePickRandom(source)]++;
    ASSERT_EQ(seen.size(), 4u);  // every element, and nothing else
    for (auto& [value, count] : seen) EXPECT_NEAR(count, 1000, 120) << value;
}

TEST_F(Helpers, ExplosionPushGrowsWithinOneUnitAndIsFullBeyond) {
    struct Case {
        Vector2 body;
        float upwards;
        Vector2 velocity;  // after an impulse of 10 on a body of mass 1
    };
    // The impulse is scaled by the distance, capped at 1: at 0.5 the body gets 5 of 10, at 3 and
    // at 6 the full 10. The upwards amount is added to the direction before it is normalised, so
    // (1,0) lifted by 1 gives 10 / sqrt(2) on each axis. The scale uses the distance before the
    // lift, which is why the last row stays at rest.
    const Case cases[] = {
        {{0.5f, 0}, 0, {5, 0}},
        {{3, 0}, 0, {10, 0}},
        {{0, -0.25f}, 0, {0, -2.5f}},
        {{6, 0}, 0, {10, 0}},
        {{1, 0}, 1, {10 / std::sqrt(2.f), 10 / std::sqrt(2.f)}},  // lifted to 45 degrees, full force
        {{0, 0}, 0, {0, 0}},                                          // on the point: no direction
        {{0, 0}, 2, {0, 0}},                                          // lifted, but no distance: no force
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("Body");
        o->transform()->SetPosition({c.body.x, c.body.y, 0});
        o->AddComponent<CircleCollider>()->SetRadius(0.1f);
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetMass(1);
        // An impulse on mass 1 changes the velocity by its own size at once, so the result can be
        // read without running a physics step.
        ExtensionPhysics::AddExplosionForce(rb, 10, {0, 0}, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f) << c.body.x << "," << c.body.y;
        EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4f) << c.body.x << "," << c.body.y;
        DestroyImmediate(o);
    }
}

TEST(PhysicsHelpers, ContactPointsImpactDamageAndTravelTime) {
    Collision hit({3, -4}, {ContactPoint{{1, 2}}, ContactPoint{{-1, 0.5f}}});
    EXPECT_EQ(ExtensionPhysics::points(hit.contacts()), (std::vector<Vector2>{{1, 2}, {-1, 0.5f}}));
    // The vector (3,-4) has length 5, and 0.5 times 5 is 2.5.
    EXPECT_FLOAT_EQ(ExtensionPhysics::DmgWithF(0.5f, hit), 2.5f);
    // From the origin to (6,8) is 10 units, which takes 5 seconds at speed 2.
    EXPECT_FLOAT_EQ(ExtensionPhysics::TimeForSnV({0, 0, 0}, 2, {6, 8, 0}), 5);
}

namespace {
// The struct passes itself as the template argument, so the table returned by Get has this
// struct's own type and fields.
struct ProbeHooks : HookTable<ProbeHooks> {
    std::function<int()> answer;
};

TEST(HookTables, AnEngineResetEmptiesEveryTableInUse) {
    ProbeHooks::Get().answer = [] { return 7; };
    EXPECT_EQ(CallHook(ProbeHooks::Get().answer), 7);
    Engine::Get().Reset();
    EXPECT_FALSE(ProbeHooks::Get().answer);
    // Calling an empty std::function directly would throw; CallHook returns the zero value of the
    // result type instead.
    EXPECT_EQ(CallHook(ProbeHooks::Get().answer), 0);
}
}  // namespace
