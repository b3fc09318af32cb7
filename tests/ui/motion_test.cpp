// The two interface motions: press feedback on buttons and the entry motion of elements.
#include "platform/time/tween.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/button_motion_click.h"
#include "ui/motion_ui_start.h"
#include "ui_fixture.h"

namespace {
// Fixture with a bare canvas; each test adds its own button or panel and drives it with pointer
// events and simulated frames.
class MotionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    // A 200 x 100 button at the centre of the screen with press feedback.
    ButtonMotionClick* MakeButton() {
        SceneObject* o = SceneObject::Create("Button", canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->sizeDelta = {200, 100};
        o->AddComponent<UIImage>();
        // Kept in the fixture because ScaleX reads it, so MakeButton has to run before any scale
        // is checked.
        button = o->AddComponent<Button>();
        return o->AddComponent<ButtonMotionClick>();
    }
    float ScaleX() const { return button->transform()->localScale().x; }
    // Half of a 1920 x 1080 screen, which lands inside the centred button.
    static constexpr Vector2 kCentre{960, 540};
    SceneObject* canvas = nullptr;
    Button* button = nullptr;
};

TEST_F(MotionTest, AButtonShrinksWhileHeldAndSpringsBackEvenWhenTheGameIsPaused) {
    MakeButton();
    Frames(1);
    // With game time stopped, the scale can reach 0.85 and return to 1 only if the feedback runs
    // on unscaled time.
    Time::timeScale = 0;
    EventSystem::PointerDown(0, kCentre);
    Frames(6);
    EXPECT_NEAR(ScaleX(), 0.85f, 1e-4f);
    EventSystem::PointerUp(0, kCentre);
    Frames(6);
    EXPECT_NEAR(ScaleX(), 1, 1e-4f);
}

TEST_F(MotionTest, PressFeedbackLeavesOtherTweensOfTheButtonAloneAndSkipsDisabledButtons) {
    MakeButton();
    Frames(1);
    // Lasts a full second, so it is still running after the three frames below unless the press
    // has killed it.
    Tween shrink = Tweens::Scale(button->transform(), {0, 0, 0}, 1).SetEase(Ease::Linear);
    EventSystem::PointerDown(0, kCentre);
    EventSystem::PointerUp(0, kCentre);
    Frames(3);
    EXPECT_TRUE(shrink.IsActive()) << "a press does not stop the button's own animation";
    // Killing with true completes the tween first, which puts the scale at its end value, 0.
    shrink.Kill(true);
    EXPECT_NEAR(ScaleX(), 0, 1e-4f);

    // The finished tween left the scale at 0, so the button is restored before the disabled case
    // is measured.
    button->transform()->SetLocalScale({1, 1, 1});
    button->interactable = false;
    EventSystem::PointerDown(0, kCentre);
    Frames(6);
    EXPECT_NEAR(ScaleX(), 1, 1e-4f) << "a button that takes no presses does not move";
    EventSystem::PointerUp(0, kCentre);
}

TEST_F(MotionTest, TheEntryMotionPlaysOnceAfterItsDelay) {
    // `end` is a target position for MOVE and a target scale for SCALE. JUMP is expected to finish
    // with position and scale as they started, although it gets an end value too.
    struct Case {
        TypeMotion type;
        Vector3 end;
        Vector2 wantPos;
        Vector3 wantScale;
    };
    const Case cases[] = {
        {TypeMotion::MOVE, {300, -50, 0}, {300, -50}, {0.5f, 0.5f, 1}},
        {TypeMotion::SCALE, {2, 3, 1}, {10, 20}, {2, 3, 1}},
        {TypeMotion::JUMP, {2, 3, 1}, {10, 20}, {0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SceneObject* o = SceneObject::Create("Panel", canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->anchoredPosition = {10, 20};
        o->transform()->SetLocalScale({0.5f, 0.5f, 1});
        auto* m = o->AddComponent<MotionUiStart>();
        m->typeMotion = c.type;
        m->EndValue = c.end;
        m->Duration = 0.2f;
        m->DelayTime = 0.3f;
        Time::timeScale = 0;  // entry motions run on unscaled time
        // The motion waits 0.3 s and plays for 0.2 s, so it ends at 0.5 s. The first check at 0.25
        // s falls inside the delay, the second at 0.65 s after the end.
        Seconds(0.25f);
        EXPECT_EQ(r->anchoredPosition, (Vector2{10, 20})) << "still waiting";
        EXPECT_EQ(o->transform()->localScale(), (Vector3{0.5f, 0.5f, 1}));
        Seconds(0.4f);
        EXPECT_NEAR(r->anchoredPosition.x, c.wantPos.x, 1e-3f);
        EXPECT_NEAR(r->anchoredPosition.y, c.wantPos.y, 1e-3f);
        EXPECT_NEAR(o->transform()->localScale().x, c.wantScale.x, 1e-3f);
        EXPECT_NEAR(o->transform()->localScale().y, c.wantScale.y, 1e-3f);
        // Time is restored and the panel destroyed on each pass, so the next case starts from the
        // same state.
        Time::timeScale = 1;
        DestroyImmediate(o);
    }
}
}  // namespace
