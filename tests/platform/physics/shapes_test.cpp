/*
 * Checks that colliders take the bounds, solid area and mass that their settings and world scale
 * call for, and that outlines are cut into convex pieces without losing area. The world tests
 * build objects, step the simulation with Frames and then question the collider, the Physics
 * queries or a ball dropped on the shape. A scale change on an existing collider is followed by a
 * frame before it is checked, while new points or a new capsule direction are read back at once.
 * The ConvexPieces tests need no world and measure their results with Area, whose sign also gives
 * the winding.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/convex_pieces.h"

namespace {

struct ScaleCase {
    const char* name;
    Vector3 scale;
    // Expected world bounds (centre and half size) of each shape on an object at the origin.
    Vector2 boxCenter, boxExtents;     // box of size (2, 1), offset (1, 0.5)
    float circleRadius;                // circle of radius 0.5
};

// Joins the physics fixture with the table of scales, so each row runs as its own test on a newly
// built fixture.
class ScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, ShapesFollowTheWorldScaleAndMirror) {
    const ScaleCase& sc = GetParam();
    SceneObject* parent = Make("Parent", {0, 0});
    SceneObject* o = Make("Shapes", {0, 0}, parent->transform());
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({2, 1});
    box->SetOffset({1, 0.5f});
    // Ten units away, the circle stays clear of the box: the widest case takes the box to x = 6
    // and the circle only back to x = 8.5, so a probe can meet just one of them.
    SceneObject* c = Make("Circle", {10, 0});
    auto* circle = c->AddComponent<CircleCollider>();
    // Half the scale on the parent, half on the object: the world scale is what counts, and a
    // change after the colliders were built rebuilds them.
    Frames(1);
    // Only the x mirror goes on the parent, and the size and any y flip go on the child. For
    // "mirrored" that is -1 times 1, so the box must combine both transforms to land at x = -1.
    parent->transform()->SetLocalScale({sc.scale.x > 0 ? 1.f : -1.f, 1, 1});
    o->transform()->SetLocalScale({std::fabs(sc.scale.x), sc.scale.y, 1});
    c->transform()->SetLocalScale(sc.scale);
    Frames(1);
    // Mirroring moves the centre to the other side but leaves the half size positive. "upside
    // down" has y scale -2: the centre goes from 0.5 to -1 and the half height from 0.5 to 1.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, sc.boxCenter.x, 1e-4f);
    EXPECT_NEAR(b.center.y, sc.boxCenter.y, 1e-4f);
    EXPECT_NEAR(b.extents.x, sc.boxExtents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, sc.boxExtents.y, 1e-4f);
    // A circle stays round under uneven scale and takes the larger absolute factor: "wide" (3, 1)
    // gives 0.5 * 3 = 1.5, "upside down" (1, -2) gives 0.5 * 2 = 1.
    EXPECT_NEAR(circle->bounds().extents.x, sc.circleRadius, 1e-4f);
    EXPECT_NEAR(circle->bounds().center.x, 10, 1e-4f);
    // Queries see the same shape.
    EXPECT_EQ(Physics::OverlapCircle(Vector2(b.center) + Vector2(b.extents) * 0.9f, 0.01f), box);
    EXPECT_EQ(Physics::OverlapCircle({10 + sc.circleRadius * 0.95f, 0}, 0.01f), circle);
    // The extra 0.02 outweighs the probe's own radius of 0.01. At radius 0.5 the probe sits 0.545
    // from the centre and reaches in to 0.535, so it must miss.
    EXPECT_EQ(Physics::OverlapCircle({10 + sc.circleRadius * 1.05f + 0.02f, 0}, 0.01f), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest,
                         ::testing::Values(ScaleCase{"unit", {1, 1, 1}, {1, 0.5f}, {1, 0.5f}, 0.5f},
                                           ScaleCase{"double", {2, 2, 1}, {2, 1}, {2, 1}, 1},
                                           ScaleCase{"wide", {3, 1, 1}, {3, 0.5f}, {3, 0.5f}, 1.5f},
                                           ScaleCase{"mirrored", {-1, 1, 1}, {-1, 0.5f}, {1, 0.5f}, 0.5f},
                                           ScaleCase{"upside down", {1, -2, 1}, {1, -1}, {1, 1}, 1}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "upside down" has to become "upside_down".
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(PhysicsTest, MirroredPolygonFlipsAndStillCollides) {
    // A right triangle leaning left; mirrored, it leans right and a ball rolls off the other side.
    Ground();
    SceneObject* ramp = Make("Ramp", {0, 0});
    auto* poly = ramp->AddComponent<PolygonCollider>();
    // The slope runs from (-2, 0) to (0, 2). At x = -0.2 it is 1.8 high, so (-0.2, 1.5) is inside.
    // These points run counter-clockwise and the mirror makes them clockwise, so the collider has
    // to cope with the reversed winding.
    poly->SetPoints({{-2, 0}, {0, 0}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({-0.2f, 1.5f}));
    EXPECT_FALSE(poly->OverlapPoint({0.2f, 1.5f}));
    ramp->transform()->SetLocalScale({-1, 1, 1});
    Frames(1);
    EXPECT_FALSE(poly->OverlapPoint({-0.2f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({0.2f, 1.5f}));
    RigidBody* ball = Ball("Ball", {0.3f, 3}, 0.2f);
    Frames(120);
    // The mirrored slope meets the ground at x = 2, so passing it means the ball went down the
    // whole slope. It started at x = 0.3, just right of the peak.
    EXPECT_GT(ball->position().x, 2) << "rolled down the mirrored slope to the right";
}

TEST_F(PhysicsTest, CapsuleHasRoundEndsAndTheMassOfItsOutline) {
    SceneObject* o = Make("Capsule", {0, 0});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetSize({1, 3});
    Bounds b = cap->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.5f, 1e-4f);
    EXPECT_TRUE(cap->OverlapPoint({0.45f, 0}));
    EXPECT_TRUE(cap->OverlapPoint({0, 1.45f}));
    // The upper end is a half disc of radius 0.5 around (0, 1). This point is about 0.64 from that
    // centre, so it is outside although it lies within the bounds.
    EXPECT_FALSE(cap->OverlapPoint({0.45f, 1.45f})) << "the corner is rounded off";
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetUseAutoMass(true);
    // The expected mass is the plain area, about 2.785, which holds for a density of 1.
    EXPECT_NEAR(rb->mass(), 1 * 2 + Mathf::PI * 0.25f, 1e-3f) << "a 1 x 2 box and two half discs";
    // The size stays (1, 3), so the height now exceeds the length along the capsule. The round
    // ends are limited to the length of 1, which leaves no straight part and a radius of 0.5.
    cap->SetDirection(CapsuleDirection::Horizontal);
    EXPECT_NEAR(cap->bounds().extents.x, 0.5f, 1e-4f) << "lying down but only 1 long: a disc in its outline";
    EXPECT_NEAR(cap->bounds().extents.y, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, ConcaveAndMultiPathPolygonsCollideWhereTheyAreSolid) {
    // A U-shaped cup: a ball dropped into it rests on its floor, inside the walls.
    SceneObject* cup = Make("Cup", {0, 0});
    auto* poly = cup->AddComponent<PolygonCollider>();
    // Path 0 is concave: the floor is 0.5 thick and the walls stand between 1.5 and 2 on either
    // side. Filling it out to its hull would close the cup and fail the check at (0, 2). Path 1 is
    // a separate square.
    poly->SetPath(0, {{-2, 0}, {2, 0}, {2, 3}, {1.5f, 3}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 3}, {-2, 3}});
    poly->SetPath(1, {{5, 0}, {6, 0}, {6, 1}, {5, 1}});
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_FALSE(poly->OverlapPoint({0, 2})) << "inside the cup is empty";
    EXPECT_TRUE(poly->OverlapPoint({1.7f, 2}));
    EXPECT_TRUE(poly->OverlapPoint({5.5f, 0.5f}));
    RigidBody* ball = Ball("Ball", {0.5f, 2.5f}, 0.3f);
    Frames(100);
    // The floor's top at 0.5 plus the ball's radius of 0.3 gives 0.8. The inner walls at 1.5 less
    // that radius give the 1.2 limit on x.
    EXPECT_NEAR(ball->position().y, 0.8f, 0.02f);
    EXPECT_LT(std::fabs(ball->position().x), 1.2f);
}

struct OutlineCase {
    const char* name;
    std::vector<Vector2> outline;
    float area;  // 0: no pieces expected
};

// Shoelace sum over the closed outline, positive for counter-clockwise points and negative for
// clockwise ones. The unit square adds 0 + 1 + 1 + 0 and halves to 1. The modulo joins the last
// point to the first, and an empty outline gives 0.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const Vector2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Alternates outer and inner corners at equal angles, counter-clockwise from (outer, 0). Star(7,
// 2, 0.8f) has 14 corners, and each inner one is a dent that forces a split.
std::vector<Vector2> Star(int points, float outer, float inner) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; i++) {
        float r = i % 2 ? inner : outer, t = float(i) * Mathf::PI / float(points);
        out.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return out;
}

TEST(ConvexPieces, SplitsOutlinesIntoConvexPiecesCoveringTheSameArea) {
    std::vector<Vector2> circle;
    for (int i = 0; i < 20; i++) circle.push_back({std::cos(float(i) * 0.314159f), std::sin(float(i) * 0.314159f)});
    // Areas are those of the solid shape, not always what Area returns: the bow tie's two halves
    // cancel to 0 there, yet its hull covers 4. The twenty-gon is already convex but has more
    // corners than the limit of 8, so it must be split too.
    std::vector<OutlineCase> cases = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"twenty-gon", circle, Area(circle)},
        {"star", Star(7, 2, 0.8f), Area(Star(7, 2, 0.8f))},
        {"repeats and straight runs", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 4},
        {"a line", {{0, 0}, {1, 1}, {2, 2}}, 0},
        {"two points", {{0, 0}, {1, 0}}, 0},
        // Crossing itself: taken as its hull.
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 4},
    };
    for (const OutlineCase& oc : cases) {
        SCOPED_TRACE(oc.name);
        auto pieces = ConvexPieces(oc.outline, 8);
        if (oc.area == 0) {
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        float total = 0;
        for (const auto& piece : pieces) {
            // ASSERT leaves the test here, so a malformed piece never reaches the corner checks
            // below.
            ASSERT_GE(piece.size(), 3u);
            ASSERT_LE(piece.size(), 8u);
            float a = Area(piece);
            EXPECT_GT(a, 0) << "counter-clockwise";
            for (size_t i = 0; i < piece.size(); i++) {
                const Vector2 &p = piece[i], &q = piece[(i + 1) % piece.size()], &r = piece[(i + 2) % piece.size()];
                // Cross product of each corner with the next two, wrapping at the end. It is
                // positive for a left turn and zero on a straight run, and the small negative
                // margin allows for rounding.
                EXPECT_GE((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x), -1e-5f) << "convex";
            }
            total += a;
        }
        // A gap between pieces would make the sum too small, and an overlap too large.
        EXPECT_NEAR(total, std::fabs(oc.area), 1e-3f);
    }
}

TEST(ConvexPieces, LongTracedOutlinesFallBackToTheirHull) {
    // A comb of 300 teeth: too long to split, so its hull stands in.
    std::vector<Vector2> comb;
    for (int i = 0; i < 300; i++) comb.push_back({float(i) * 0.1f, i % 2 ? 1.0f : 0.5f});
    // The two lower corners close the comb into a solid strip. Its hull loses only the sliver
    // beside the first point, which is lower than the second: 29.9 - 0.025 = 29.875.
    comb.push_back({29.9f, 0});
    comb.push_back({0, 0});
    auto pieces = ConvexPieces(comb, 8);
    float total = 0;
    for (const auto& p : pieces) total += Area(p);
    EXPECT_NEAR(total, Area(ConvexHull(comb)), 1e-2f);
    // Guards against a match of two empty results: the strip below the teeth alone covers 14.95.
    EXPECT_GT(total, 29.9f * 0.5f);
}

TEST_F(PhysicsTest, DegenerateShapesAddNothingAndComeBackWhenTheyGrow) {
    SceneObject* o = Make("Spawn", {0, 0});
    o->transform()->SetLocalScale({0, 0, 1});  // effects often grow from nothing
    auto* box = o->AddComponent<BoxCollider>();
    // The scale was already zero when the collider was added, so it must stay out of the world
    // from the start, with no frame run.
    EXPECT_FALSE(box->InWorld());
    EXPECT_EQ(Physics::OverlapCircle({0, 0}, 0.1f), nullptr);
    o->transform()->SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_TRUE(box->InWorld());
    EXPECT_EQ(Physics::OverlapCircle({0, 0}, 0.1f), box);
}

}  // namespace
