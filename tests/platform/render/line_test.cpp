#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/trail_renderer.h"
#include "render_fixture.h"

namespace {
const Color32 Black{0, 0, 0, 255};

class Lines : public RenderTest {
protected:
    LineRenderer* MakeLine(std::vector<Vector3> points, float width) {
        auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        l->positions = std::move(points);
        l->startWidth = l->endWidth = width;
        return l;
    }
};
}  // namespace

TEST_F(Lines, ALineCoversItsWidthAndBlendsItsColours) {
    LineRenderer* l = MakeLine({{-1.5f, 0, 0}, {1.5f, 0, 0}}, 0.4f);
    l->startColor = Color::red();
    l->endColor = Color::blue();
    Image img = Frame();
    struct Case {
        Vector2 at;
        bool covered;
    } cases[] = {
        {{0, 0}, true}, {{0, 0.15f}, true}, {{0, -0.15f}, true}, {{0, 0.3f}, false},
        {{-1.4f, 0}, true}, {{1.4f, 0}, true}, {{-1.7f, 0}, false}, {{1.7f, 0}, false},
    };
    for (auto& c : cases) EXPECT_EQ(At(img, c.at) != Black, c.covered) << c.at.x << ", " << c.at.y;
    Color32 start = At(img, {-1.4f, 0}), end = At(img, {1.4f, 0}), mid = At(img, {0, 0});
    EXPECT_GT(start.r, 230);
    EXPECT_LT(start.b, 25);
    EXPECT_GT(end.b, 230);
    EXPECT_NEAR(mid.r, 128, 6);
    EXPECT_NEAR(mid.b, 128, 6);
}

TEST_F(Lines, WidthCurveLocalSpaceAndLoops) {
    LineRenderer* l = MakeLine({{-1.5f, 0, 0}, {1.5f, 0, 0}}, 0.1f);
    l->widthCurve = Curve::Linear(0.1f, 1.0f);
    Image img = Frame();
    EXPECT_EQ(At(img, {-1.4f, 0.2f}), Black);  // thin at the start
    EXPECT_NE(At(img, {1.4f, 0.4f}), Black);   // nearly a unit wide at the end
    l->widthMultiplier = 0.5f;
    EXPECT_EQ(At(Frame(), {1.4f, 0.4f}), Black);

    l->widthCurve = {};
    l->useWorldSpace = false;
    l->transform()->SetPosition({0, 0.5f});
    img = Frame();
    EXPECT_EQ(At(img, {0, 0}), Black);
    EXPECT_NE(At(img, {0, 0.5f}), Black);

    // A square: open, its left side is missing; as a loop it is closed.
    l->useWorldSpace = true;
    l->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    EXPECT_EQ(At(Frame(), {-0.5f, 0}), Black);
    l->loop = true;
    img = Frame();
    EXPECT_NE(At(img, {-0.5f, 0}), Black);
    EXPECT_EQ(At(img, {0, 0}), Black);  // the middle stays open
    // A sharp corner keeps its full width on both arms.
    EXPECT_NE(At(img, {0.5f, 0.45f}), Black);
    EXPECT_NE(At(img, {0.45f, 0.5f}), Black);
}

TEST_F(Lines, PositionsCanBeEditedOneByOne) {
    LineRenderer* l = MakeLine({}, 0.2f);
    l->SetPositionCount(2);
    l->SetPosition(0, {-1, 0, 0});
    l->SetPosition(1, {1, 0, 0});
    l->SetPosition(5, {9, 9, 0});  // out of range: ignored
    EXPECT_EQ(l->positionCount(), 2);
    EXPECT_EQ(l->GetPosition(1), (Vector3{1, 0, 0}));
    EXPECT_EQ(l->GetPosition(7), (Vector3{}));
    EXPECT_NE(At(Frame(), {0, 0}), Black);
    l->SetPositionCount(0);
    EXPECT_EQ(At(Frame(), {0, 0}), Black);
    Bounds b = MakeLine({{-1, -1, 0}, {2, 1, 0}}, 0.5f)->bounds();
    EXPECT_NEAR(b.center.x, 0.5f, 1e-5);
    EXPECT_NEAR(b.extents.x, 1.75f, 1e-5);  // half the span plus half the width
}

TEST_F(Lines, ATrailFollowsItsObjectAndForgetsOldPoints) {
    SceneObject* o = SceneObject::Create("Mover");
    o->transform()->SetPosition({-1.5f, 0});
    auto* t = o->AddComponent<TrailRenderer>();
    t->time = 0.5f;
    t->minVertexDistance = 0.1f;
    t->startWidth = t->endWidth = 0.2f;
    // Three units a second to the right for 0.6 s.
    for (int i = 0; i < 30; i++) {
        o->transform()->SetPosition({-1.5f + 0.06f * float(i + 1), 0});
        Engine::Get().Frame(0.02f);
    }
    EXPECT_NEAR(o->transform()->position().x, 0.3f, 1e-4);
    // Points older than half a second are gone: the trail reaches back about 1.5 units.
    ASSERT_GT(t->positionCount(), 10);
    EXPECT_NEAR(t->GetPosition(0).x, 0.3f - 1.5f, 0.07f);
    Image img = Frame();
    EXPECT_NE(At(img, {-0.5f, 0}), Black);
    EXPECT_EQ(At(img, {-1.4f, 0}), Black);
    EXPECT_EQ(At(img, {0.5f, 0}), Black);

    // A point is noted only once the object moved far enough.
    int before = t->positionCount();
    o->transform()->SetPosition({0.35f, 0});
    Engine::Get().Frame(0.02f);
    EXPECT_LE(t->positionCount(), before);

    t->Clear();
    EXPECT_EQ(t->positionCount(), 0);
    t->emitting = false;
    for (int i = 0; i < 5; i++) Engine::Get().Frame(0.02f);
    EXPECT_EQ(t->positionCount(), 0);
    EXPECT_EQ(At(Frame(), {0.3f, 0}), Black);
}
