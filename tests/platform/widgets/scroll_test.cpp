#include "platform/time/time.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "widget_fixture.h"

namespace {
// A 400 x 400 view at the canvas centre over a 400 x 1000 column pinned at its top.
class ScrollTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        SceneObject* canvas = MakeCanvas();
        RectTransform* view = Box("View", canvas, {0.5f, 0.5f}, {}, {400, 400});
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = Box("Content", view->gameObject(), {0.5f, 1}, {}, {400, 1000}, false);
        content->pivot = {0.5f, 1};
        scroll->content = content;
        Frame();
    }
    static void Frame() { Engine::Get().Frame(1.f / 60); }
    // Drags the view's centre by dy screen pixels (up is negative) over `frames` frames.
    void Drag(float dy, int frames) {
        Vector2 at{960, 540};
        EventSystem::PointerDown(0, at);
        for (int i = 1; i <= frames; i++) {
            EventSystem::PointerMove(0, at + Vector2{0, dy * float(i) / float(frames)});
            Frame();
        }
        EventSystem::PointerUp(0, at + Vector2{0, dy});
    }
    ScrollRect* scroll;
    RectTransform* content;
};

TEST_F(ScrollTest, ClampedContentStopsAtBothEnds) {
    scroll->movementType = MovementType::Clamped;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);
    // Up past the bottom end: the last 400 units show, no further.
    Drag(-2000, 4);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
    for (int i = 0; i < 30; i++) Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    // Down past the top end.
    Drag(3000, 4);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    // The wheel stops there too.
    EventSystem::Scroll({960, 540}, {0, 5});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EventSystem::Scroll({960, 540}, {0, -2});
    EXPECT_NEAR(content->anchoredPosition.y, 2 * scroll->scrollSensitivity, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionsAreClampedUnlessUnrestricted) {
    struct Case {
        MovementType type;
        float set, wantY;
    };
    const Case cases[] = {
        {MovementType::Clamped, 0.25f, 450},  // 600 hidden units, a quarter up from the bottom
        {MovementType::Clamped, 1.5f, 0},
        {MovementType::Elastic, -1, 600},
        {MovementType::Unrestricted, -1, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " set " << c.set);
        scroll->movementType = c.type;
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(content->anchoredPosition.y, c.wantY, 1e-3f);
    }
}

TEST_F(ScrollTest, ElasticContentGivesWayPastTheEndAndSpringsBack) {
    Drag(600, 3);  // down, past the top end
    float stretched = -content->anchoredPosition.y;
    // Less than the finger went, but some.
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 600);
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
    EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollTest, AFlingGlidesOnAndSlowsDownUntilItStops) {
    scroll->movementType = MovementType::Clamped;
    Drag(-150, 5);  // 30 pixels a frame, up
    float released = content->anchoredPosition.y;
    EXPECT_NEAR(released, 150, 1e-3f);
    ASSERT_GT(scroll->velocity().y, 0);
    Frame();
    float v1 = scroll->velocity().y;
    float p1 = content->anchoredPosition.y;
    EXPECT_GT(p1, released);
    for (int i = 0; i < 20; i++) Frame();
    EXPECT_LT(scroll->velocity().y, v1);
    EXPECT_GT(content->anchoredPosition.y, p1);
    for (int i = 0; i < 600; i++) Frame();
    EXPECT_EQ(scroll->velocity().y, 0);
    // The glide ended at or before the bottom end.
    EXPECT_LE(content->anchoredPosition.y, 600 + 1e-3f);
    // A finger held on the view stops a glide at once.
    Drag(-150, 5);
    Frame();
    EventSystem::PointerDown(0, {960, 540});
    Frame();
    EXPECT_EQ(scroll->velocity(), Vector2{});
    EventSystem::PointerUp(0, {960, 540});
}

TEST_F(ScrollTest, ValueChangedReportsTheNormalizedPosition) {
    scroll->movementType = MovementType::Clamped;
    std::vector<Vector2> heard;
    scroll->onValueChanged.AddListener([&](Vector2 v) { heard.push_back(v); });
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, 0.5f, 1e-5f);
    Frame();
    EXPECT_EQ(heard.size(), 1u);
}
}  // namespace
