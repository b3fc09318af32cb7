#include "collider_names.h"
#include "physics_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace {

// A row of static unit boxes along x at y = 0, on layers 0, 1, 3, 0, 1, 3, ... (layer 2 is the one
// default queries skip); box i is centred at x = 2 i.
class QueryTest : public PhysicsTest {
protected:
    static constexpr int kLayers[3] = {0, 1, 3};
    std::vector<BoxCollider*> row;
    void MakeRow(int n, bool reversedCreation = false) {
        row.assign(size_t(n), nullptr);
        for (int k = 0; k < n; k++) {
            int i = reversedCreation ? n - 1 - k : k;
            SceneObject* o = Make("Box" + std::to_string(i), {2.0f * float(i), 0});
            o->SetLayer(kLayers[i % 3]);
            row[size_t(i)] = o->AddComponent<BoxCollider>();
        }
    }
};

TEST_F(QueryTest, OverlapCircleFindsEveryColliderItTouchesInCreationOrder) {
    MakeRow(5, true);  // created Box4 first, Box0 last
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 0}, 2.6f)), (V{"Box3", "Box2", "Box1"}));
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 0}, 1.4f)), (V{"Box2"})) << "0.9 from the neighbours' edges";
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 3}, 1)), V{});
    EXPECT_EQ(Physics::OverlapCircle({4, 0}, 2.6f), row[3]) << "the first of them";
    EXPECT_EQ(Physics::OverlapCircle({4, 3}, 1), nullptr);
    // Layers: Box1 is on layer 1, Box2 on 3, Box3 on 0.
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 0}, 2.6f, (1 << 1) | (1 << 3))), (V{"Box2", "Box1"}));
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 0}, 2.6f, 1 << 5)), V{});
    // The "Ignore Raycast" layer is left out unless asked for.
    row[2]->gameObject()->SetLayer(2);
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 0}, 2.6f)), (V{"Box3", "Box1"}));
    EXPECT_EQ(Names(Physics::OverlapCircleAll({4, 0}, 2.6f, Physics::AllLayers)), (V{"Box3", "Box2", "Box1"}));
    row[2]->gameObject()->SetLayer(3);
    // A circle wholly inside a collider overlaps it.
    EXPECT_EQ(Names(Physics::OverlapCircleAll({8, 0}, 0.1f)), V{"Box4"});
}

// A point pick finds the colliders whose shapes hold the point, the one drawn on top first: a
// crate drawn over a wall wins wherever they overlap, whichever was made first; colliders drawn by
// nothing come last; a point beside every shape finds nothing, and layers filter as elsewhere.
TEST_F(QueryTest, APointPickFindsWhatIsDrawnOnTopUnderThePoint) {
    auto drawn = [&](const std::string& name, Vector2 at, Vector2 size, int order) {
        SceneObject* o = Make(name, at);
        o->AddComponent<BoxCollider>()->SetSize(size);
        if (order >= 0) o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        return o;
    };
    drawn("Crate", {0.5f, 0}, {1, 1}, 5);
    drawn("Wall", {0, 0}, {4, 4}, 1);
    SceneObject* hidden = drawn("Probe", {0.4f, 0}, {0.5f, 0.5f}, -1);
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics::OverlapPointAll({0.5f, 0})), (V{"Crate", "Wall", "Probe"}));
    EXPECT_EQ(Physics::OverlapPoint({-1.5f, 1.5f})->gameObject()->name(), "Wall");
    EXPECT_EQ(Physics::OverlapPoint({5, 0}), nullptr);
    hidden->SetLayer(3);
    EXPECT_EQ(Names(Physics::OverlapPointAll({0.5f, 0}, 1 << 3)), V{"Probe"});
}

TEST_F(QueryTest, TriggersAndInertCollidersInQueries) {
    MakeRow(3);
    row[1]->SetTrigger(true);
    row[2]->SetEnabled(false);
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics::OverlapCircleAll({2, 0}, 5)), (V{"Box0", "Box1"})) << "triggers count by default";
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::OverlapCircleAll({2, 0}, 5)), V{"Box0"});
    std::vector<Collider*> found;
    ContactFilter withTriggers;  // the filter decides for itself
    EXPECT_EQ(Physics::OverlapCircle({2, 0}, 5, withTriggers, found), 2);
    ContactFilter layerOne;
    layerOne.useLayerMask = true;
    layerOne.layerMask = 1 << 1;
    EXPECT_EQ(Physics::OverlapCircle({2, 0}, 5, layerOne, found), 1);
    EXPECT_EQ(found, std::vector<Collider*>{row[1]});
    layerOne.useTriggers = false;
    EXPECT_EQ(Physics::OverlapCircle({2, 0}, 5, layerOne, found), 0);
    EXPECT_TRUE(found.empty());
}

TEST_F(QueryTest, RaysReportHitsNearestFirstWithPointsNormalsAndDistances) {
    MakeRow(5, true);
    std::vector<RaycastHit> hits = Physics::RaycastAll({-3, 0.2f}, {1, 0});
    using V = std::vector<std::string>;
    ASSERT_EQ(Names(hits), (V{"Box0", "Box1", "Box2", "Box3", "Box4"})) << "nearest first, whatever the creation order";
    for (size_t i = 0; i < hits.size(); i++) {
        SCOPED_TRACE(i);
        float face = 2.0f * float(i) - 0.5f;
        EXPECT_NEAR(hits[i].point.x, face, 1e-4f);
        EXPECT_NEAR(hits[i].point.y, 0.2f, 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-4f);
        EXPECT_NEAR(hits[i].distance, face + 3, 1e-4f);
        EXPECT_EQ(hits[i].rigidbody, nullptr);
    }
    EXPECT_NEAR(hits[0].fraction, hits[0].distance / Physics::MaxCastDistance, 1e-6f) << "an unbounded ray";
    // A length stops it; a mask picks layers.
    std::vector<RaycastHit> short5 = Physics::RaycastAll({-3, 0.2f}, {1, 0}, 5);
    EXPECT_EQ(Names(short5), (V{"Box0", "Box1"}));
    EXPECT_NEAR(short5[1].fraction, 4.5f / 5, 1e-5f);
    EXPECT_EQ(Names(Physics::RaycastAll({-3, 0.2f}, {1, 0}, Physics::Unbounded, 1 << 3)), (V{"Box2"}));
    RaycastHit first = Physics::Raycast({-3, 0.2f}, {2, 0}, Physics::Unbounded, (1 << 1) | (1 << 3));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider, row[1]);
    EXPECT_FALSE(Physics::Raycast({-3, 5}, {1, 0}));
    EXPECT_FALSE(Physics::Raycast({-3, 0}, {0, 0})) << "no direction, no ray";
}

TEST_F(QueryTest, ACastStartingInsideAColliderHitsItAtOnce) {
    MakeRow(3);
    RaycastHit h = Physics::Raycast({2.2f, 0.1f}, {1, 0});
    ASSERT_EQ(h.collider, row[1]);
    EXPECT_EQ(h.distance, 0);
    EXPECT_EQ(h.point, Vector2(2.2f, 0.1f));
    auto all = Physics::RaycastAll({2.2f, 0.1f}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, row[2]);
    RaycastHit c = Physics::CircleCast({0.9f, 0}, 0.5f, {1, 0});
    ASSERT_EQ(c.collider, row[0]) << "the circle starts overlapping Box0";
    EXPECT_EQ(c.distance, 0);
    EXPECT_NEAR(c.point.x, 0.5f, 1e-4f) << "the point of Box0 nearest the start";
}

TEST_F(QueryTest, CircleCastsSweepTheCircleAndSortByDistance) {
    MakeRow(4);
    // Passing 0.7 above the row's top (0.5): a circle of 0.3 misses, 0.8 hits the near faces' corners...
    EXPECT_TRUE(Physics::CircleCastAll({-3, 1.2f}, 0.3f, {1, 0}, 20).empty());
    // ...straight along the row, a circle of 0.4 meets each left face.
    auto hits = Physics::CircleCastAll({-3, 0}, 0.4f, {1, 0}, 20);
    ASSERT_EQ(hits.size(), 4u);
    for (size_t i = 0; i < hits.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider, row[i]);
        float face = 2.0f * float(i) - 0.5f;
        EXPECT_NEAR(hits[i].point.x, face, 0.02f);
        EXPECT_NEAR(hits[i].centroid.x, face - 0.4f, 0.02f);
        EXPECT_NEAR(hits[i].distance, face - 0.4f + 3, 0.02f);
        EXPECT_NEAR(hits[i].fraction, hits[i].distance / 20, 1e-5f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-3f);
    }
    RaycastHit nearest = Physics::CircleCast({-3, 0}, 0.4f, {1, 0}, 20, 1 << 1);
    EXPECT_EQ(nearest.collider, row[1]);
    // Down onto a box from above: the normal faces up, the hit point is on the top face.
    RaycastHit down = Physics::CircleCast({4.2f, 5}, 0.5f, {0, -1}, 10);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, row[2]);
    EXPECT_NEAR(down.point.y, 0.5f, 0.02f);
    EXPECT_NEAR(down.normal.y, 1, 1e-3f);
    EXPECT_NEAR(down.distance, 5 - 0.5f - 0.5f, 0.02f);
    // Round colliders are swept against as circles.
    SceneObject* ball = Make("Ball", {20, 0});
    ball->AddComponent<CircleCollider>()->SetRadius(1);
    RaycastHit roll = Physics::CircleCast({20, 10}, 0.5f, {0, -1}, 20);
    EXPECT_EQ(roll.collider, ball->GetComponent<Collider>());
    EXPECT_NEAR(roll.distance, 10 - 1.5f, 0.02f);
}

TEST_F(QueryTest, BodiesCarryTheirCollidersIntoQueries) {
    RigidBody* rb = Crate("Crate", {0, 5});
    Frames(30);  // it fell
    EXPECT_EQ(Physics::OverlapCircle({0, 5}, 0.3f), nullptr);
    RaycastHit h = Physics::Raycast({0, 10}, {0, -1});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.rigidbody, rb);
    EXPECT_NEAR(h.point.y, rb->position().y + 0.5f, 1e-3f);
}

TEST_F(QueryTest, CollidersReportBoundsAndTheirNearestPoint) {
    MakeRow(1);
    BoxCollider* box = row[0];
    Bounds b = box->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    struct Case {
        Vector2 from, nearest;
    };
    for (Case c : {Case{{3, 0}, {0.5f, 0}}, Case{{3, 3}, {0.5f, 0.5f}}, Case{{0, -2}, {0, -0.5f}},
                   Case{{0.1f, 0.2f}, {0.1f, 0.2f}}}) {
        Vector2 p = box->ClosestPoint(c.from);
        EXPECT_NEAR(p.x, c.nearest.x, 1e-4f) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(p.y, c.nearest.y, 1e-4f) << c.from.x << "," << c.from.y;
    }
    auto* ball = Make("Ball", {10, 0})->AddComponent<CircleCollider>();
    Vector2 p = ball->ClosestPoint({10, 4});
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_TRUE(ball->OverlapPoint({10.3f, 0.3f}));
    EXPECT_FALSE(ball->OverlapPoint({10.4f, 0.4f}));
}

}  // namespace
